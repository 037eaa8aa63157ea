#include "platform/prefs/prefs_writer.h"

#include <algorithm>
#include <utility>

#include "platform/prefs/atomic_file.h"

namespace vr {

namespace {

// Every live writer, so a Load anywhere can wait for writes queued by any store. Never destroyed:
// a store that lives in a static may stop its writer after other statics are gone.
std::mutex& RegistryMutex() {
    static auto* m = new std::mutex;
    return *m;
}
std::vector<PrefsWriter*>& Registry() {
    static auto* writers = new std::vector<PrefsWriter*>;
    return *writers;
}

}  // namespace

PrefsWriter::PrefsWriter(WriteFn write)
    : write_(write ? std::move(write) : WriteFn(ReplaceFileAtomically)), thread_([this] { Run(); }) {
    std::lock_guard lock(RegistryMutex());
    Registry().push_back(this);
}

PrefsWriter::~PrefsWriter() {
    {
        std::lock_guard lock(RegistryMutex());
        auto& writers = Registry();
        writers.erase(std::remove(writers.begin(), writers.end(), this), writers.end());
    }
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void PrefsWriter::Post(std::filesystem::path file, std::string text) {
    {
        std::lock_guard lock(mutex_);
        queued_ = Job{std::move(file), std::move(text)};
    }
    wake_.notify_one();
}

void PrefsWriter::Drain() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !queued_ && !writing_; });
}

void PrefsWriter::DrainAll() {
    // Held throughout so no writer is destroyed while being waited on; writer threads never take it.
    std::lock_guard lock(RegistryMutex());
    for (PrefsWriter* w : Registry()) w->Drain();
}

std::vector<PrefsWriter::Outcome> PrefsWriter::TakeOutcomes() {
    std::lock_guard lock(mutex_);
    hasOutcomes_.store(false, std::memory_order_release);
    return std::exchange(outcomes_, {});
}

void PrefsWriter::Record(Outcome outcome) {
    if (!outcomes_.empty() && outcomes_.back().ok == outcome.ok) return;
    outcomes_.push_back(std::move(outcome));
    hasOutcomes_.store(true, std::memory_order_release);
}

void PrefsWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || queued_; });
        // Stopping still writes what was queued first.
        if (!queued_) return;
        Job job = std::move(*queued_);
        queued_.reset();
        writing_ = true;
        lock.unlock();

        Outcome outcome;
        outcome.ok = write_(job.file, job.text, outcome.why);

        lock.lock();
        writing_ = false;
        Record(std::move(outcome));
        if (!queued_) idle_.notify_all();
    }
}

}  // namespace vr
