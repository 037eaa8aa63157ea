/*
 * Lists a folder's JSON files by sorted name, without entering subfolders, and reads whole files
 * into strings.
 */
#include "platform/core/text_files.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace vr {

std::vector<std::string> JsonFileNames(const std::filesystem::path& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    // With an error_code, a missing folder gives false here instead of throwing.
    if (!std::filesystem::is_directory(folder, ec)) return out;
    for (auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            out.push_back(entry.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

bool ReadTextFile(const std::filesystem::path& path, std::string& text) {
    // Binary mode keeps line endings exactly as stored.
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    text = ss.str();
    return true;
}

}  // namespace vr
