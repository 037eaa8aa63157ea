#pragma once
// Whole-file replacement that a crash cannot tear: the new text goes to a temp file beside the
// target, is synced, renamed over the target, and the folder is synced so the rename sticks.
#include <filesystem>
#include <string>

namespace vr {

// Temp files of `file` start with this; a reader may sweep leftovers of an interrupted write.
std::string AtomicTempPrefix(const std::filesystem::path& file);

// False with a one-line reason (naming the file) when `file` still holds what it held before.
// Safe to call from any thread; each call uses a temp name of its own.
bool ReplaceFileAtomically(const std::filesystem::path& file, const std::string& text, std::string& why);

// Makes renames and removals in `dir` durable (best effort).
void SyncDirectory(const std::filesystem::path& dir);

}  // namespace vr
