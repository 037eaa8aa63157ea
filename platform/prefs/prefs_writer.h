#pragma once
// Writes a store's snapshots to disk on a thread of its own, so a save costs the caller no disk
// wait. Only the newest snapshot matters: one posted while another waits replaces it. Each write
// is a whole-file atomic replacement; the caller learns how writes went from TakeOutcomes().
// A forked child has no writer thread: it must not use a writer started before the fork.
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vr {

class PrefsWriter {
public:
    struct Outcome {
        bool ok = true;
        std::string why;  // the reason a write failed, naming the file
    };

    // How one snapshot reaches the disk: false with a reason when the file kept its old text.
    using WriteFn = std::function<bool(const std::filesystem::path&, const std::string&, std::string& why)>;

    // `write` defaults to ReplaceFileAtomically; tests pass one they can hold up or make fail.
    explicit PrefsWriter(WriteFn write = {});
    // Writes what is still queued, then stops the thread.
    ~PrefsWriter();
    PrefsWriter(const PrefsWriter&) = delete;
    PrefsWriter& operator=(const PrefsWriter&) = delete;

    // Queues `text` for `file`, dropping a snapshot that is still waiting (never one being written).
    void Post(std::filesystem::path file, std::string text);
    // Returns once nothing is queued or being written.
    void Drain();
    // Drains every writer alive in this process: a reader of a file then sees what any store saved.
    static void DrainAll();

    // How the writes finished since the last call, oldest first. Runs of successes or of failures
    // are kept as their first member only: a run of failures is one problem.
    std::vector<Outcome> TakeOutcomes();
    // Cheap enough for every frame.
    bool HasOutcomes() const { return hasOutcomes_.load(std::memory_order_acquire); }

private:
    struct Job {
        std::filesystem::path file;
        std::string text;
    };
    void Run();
    void Record(Outcome outcome);

    WriteFn write_;
    std::mutex mutex_;
    std::condition_variable wake_;  // a job was queued or the writer must stop
    std::condition_variable idle_;  // nothing queued or being written
    std::optional<Job> queued_;
    bool writing_ = false;
    bool stopping_ = false;
    std::vector<Outcome> outcomes_;
    std::atomic<bool> hasOutcomes_{false};
    std::thread thread_;  // last: starts once the rest is built
};

}  // namespace vr
