#pragma once
// Reading content folders: the JSON files of a folder in a stable order, and a file's whole text.
#include <filesystem>
#include <string>
#include <vector>

namespace vr {

// File names (not paths) of the regular *.json files in `folder`, sorted so every machine reads
// them in the same order; empty when the folder does not exist.
std::vector<std::string> JsonFileNames(const std::filesystem::path& folder);
// The whole file; false when it cannot be opened.
bool ReadTextFile(const std::filesystem::path& path, std::string& text);

}  // namespace vr
