/*
 * Defines the coroutine type for timed routines and the waits it can co_await. Calling a routine
 * function only builds a suspended frame, owned by the returned Routine. The runner takes that
 * frame with Release, fills in the promise's world and owner, and from then on resumes and
 * destroys it.
 */
#pragma once
// Timed routines as C++20 coroutines: co_await WaitForSeconds(1.5f); co_await NextFrame{};
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

namespace vr {

class World;

struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
};
struct WaitForSecondsRealtime {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
};
struct WaitWhile {
    std::function<bool()> condition;
    explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
};
struct WaitUntil {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
};
struct NextFrame {};

enum class WaitKind : uint8_t { None, Seconds, Realtime, While, Until, Frame, Child };

class Routine {
public:
    struct promise_type {
        World* world = nullptr;
        void* owner = nullptr;  // the Component that started it
        WaitKind kind = WaitKind::None;
        double wakeAt = 0;       // game or real seconds
        int64_t frameAfter = 0;  // resume once the frame counter passes this
        std::function<bool()> condition;
        // Set to true when the awaited child ends; shared ownership keeps it readable after the
        // child's slot is gone.
        std::shared_ptr<bool> childDone;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        // Starts suspended, so the body cannot run before the runner has filled in world and
        // owner.
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Suspending at the end keeps the frame alive, so done() can still be asked; it must then
        // be destroyed explicitly.
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        std::suspend_always await_transform(WaitForSeconds w);
        std::suspend_always await_transform(WaitForSecondsRealtime w);
        std::suspend_always await_transform(WaitWhile w);
        std::suspend_always await_transform(WaitUntil w);
        std::suspend_always await_transform(NextFrame);
        // Runs another routine on the same owner and resumes when it has finished.
        std::suspend_always await_transform(Routine child);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    // The source is left empty so that two Routines never destroy the same frame.
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = o.h_;
            o.h_ = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    // Gives up ownership without destroying; the caller must destroy the returned handle.
    Handle Release() {
        Handle h = h_;
        h_ = {};
        return h;
    }
    bool Valid() const { return static_cast<bool>(h_); }

private:
    Handle h_;
};

// Identifies a started routine; zero means none.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

}  // namespace vr
