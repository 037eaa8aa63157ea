/*
 * Looks up content by name, first among texts added in memory and then under the root folder, and
 * parses it as JSON. Templates are parsed once and kept, failures included, while scenes,
 * fragments and the build order are handed out as fresh copies. Lookup and parse failures come
 * back as an empty result with a message in `error`, and Parse words the malformed-JSON messages
 * for all of them.
 */
#include "platform/scene/content_library.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace vr {

namespace fs = std::filesystem;

std::string ContentRoot() {
    // An empty variable counts as unset.
    if (const char* dir = std::getenv("VR_CONTENT_DIR"); dir && *dir) return dir;
#ifdef VR_SOURCE_DIR
    return std::string(VR_SOURCE_DIR) + "/content";
#else
    // Without a source folder compiled in, the path is relative to the working directory.
    return "content";
#endif
}

ContentLibrary::ContentLibrary(std::string root) : root_(std::move(root)) {}

void ContentLibrary::AddTemplate(const std::string& name, std::string text, std::string file) {
    templateSources_[name] = {std::move(text),
                              file.empty() ? "templates/" + name + ".json" : std::move(file)};
    // Drops the earlier parse or remembered failure, so the next Template call reads the new text.
    // Pointers already handed out for this name dangle from here on.
    templates_.erase(name);
}

void ContentLibrary::AddScene(const std::string& name, std::string text, std::string file) {
    sceneSources_[name] = {std::move(text), file.empty() ? "scenes/" + name + ".json" : std::move(file)};
}

// `out` is assigned only when parsing succeeds. The parse_error handler must come first, because
// the general exception type after it would catch those errors too.
bool ContentLibrary::Parse(const std::string& text, const std::string& file, nlohmann::json& out,
                           std::string& error) {
    try {
        out = nlohmann::json::parse(text);
        return true;
    } catch (const nlohmann::json::parse_error& e) {
        // The byte offset is 1-based and points at the last character read.
        size_t at = e.byte > 0 ? std::min(text.size(), static_cast<size_t>(e.byte - 1)) : size_t{0};
        size_t line =
            1 + static_cast<size_t>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
        // At offset 0 there is nothing before to search, and `at - 1` would wrap around.
        size_t lineStart = at == 0 ? std::string::npos : text.rfind('\n', at - 1);
        lineStart = lineStart == std::string::npos ? 0 : lineStart + 1;
        size_t column = at - lineStart + 1;
        std::string what = e.what();
        // The library's message carries its own position after "parse error"; the text past the
        // next colon is the bare reason, so the position isn't told twice.
        size_t colon = what.find(": ", what.find("parse error"));
        std::string reason = colon == std::string::npos ? what : what.substr(colon + 2);
        error = file + ": malformed JSON at line " + std::to_string(line) + ", column " +
                std::to_string(column) + ": " + reason;
        return false;
    } catch (const nlohmann::json::exception& e) {
        // A number no double holds ("number overflow parsing '9e999'"): no offset comes with it, so
        // the quoted token is looked up in the text for its line.
        std::string what = e.what();
        size_t open = what.find('\''), close = open == std::string::npos ? open : what.find('\'', open + 1);
        std::string where;
        // Needs a closing quote and at least one character between the two; otherwise the message
        // goes out without a line.
        if (close != std::string::npos && close > open + 1) {
            size_t at = text.find(what.substr(open + 1, close - open - 1));
            if (at != std::string::npos)
                where =
                    " at line " +
                    std::to_string(1 + std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
        }
        // Cuts the bracketed exception tag the library puts in front of its messages.
        size_t tag = what.find("] ");
        error = file + ": malformed JSON" + where + ": " +
                (tag == std::string::npos ? what : what.substr(tag + 2));
        return false;
    }
}

bool ContentLibrary::ReadFile(const std::string& relative, std::string& text) const {
    // Binary mode keeps the bytes as they are on disk, without newline translation.
    std::ifstream in(fs::path(root_) / relative, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    text = ss.str();
    return true;
}

// The pointer leads into a map entry, which stays in place as other templates are added; it holds
// until AddTemplate replaces this name or the library is destroyed.
const ContentDoc* ContentLibrary::Template(const std::string& name, std::string& error) {
    auto cached = templates_.find(name);
    if (cached == templates_.end()) {
        CachedTemplate entry;
        std::string text, file;
        bool found = false;
        if (auto src = templateSources_.find(name); src != templateSources_.end()) {
            text = src->second.text;
            file = src->second.file;
            found = true;
        } else if (name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
                   !name.empty()) {
            file = "templates/" + name + ".json";
            found = ReadFile(file, text);
        }
        if (!found) {
            entry.error = "unknown template \"" + name + "\"";
        } else {
            nlohmann::json json;
            if (Parse(text, file, json, entry.error)) entry.doc = ContentDoc{file, std::move(json)};
        }
        // Failures are stored as well: a missing or malformed template gives the same error on
        // later calls without touching the disk, until AddTemplate supplies that name.
        cached = templates_.emplace(name, std::move(entry)).first;
    }
    if (!cached->second.doc) {
        error = cached->second.error;
        return nullptr;
    }
    return &*cached->second.doc;
}

std::optional<ContentDoc> ContentLibrary::Scene(const std::string& name, std::string& error) {
    std::string text, file;
    if (auto src = sceneSources_.find(name); src != sceneSources_.end()) {
        text = src->second.text;
        file = src->second.file;
    } else {
        file = "scenes/" + name + ".json";
        // Names with a slash are refused before the disk is tried; in-memory scenes are matched by
        // exact name, whatever it contains.
        if (name.empty() || name.find('/') != std::string::npos || !ReadFile(file, text)) {
            error = "unknown scene \"" + name + "\"";
            return std::nullopt;
        }
    }
    ContentDoc doc{file, {}};
    if (!Parse(text, file, doc.json, error)) return std::nullopt;
    return doc;
}

std::optional<ContentDoc> ContentLibrary::Fragment(const std::string& relative, std::string& error) {
    std::string text, file = "scenes/" + relative;
    if (auto src = sceneSources_.find(relative); src != sceneSources_.end()) {
        text = src->second.text;
        if (!src->second.file.empty()) file = src->second.file;
    } else {
        // Only plain relative paths inside scenes/: no climbing out, no absolute paths.
        bool safe = !relative.empty() && relative.front() != '/' &&
                    relative.find("..") == std::string::npos && relative.find('\\') == std::string::npos &&
                    relative.size() > 5 && relative.compare(relative.size() - 5, 5, ".json") == 0;
        // The length test runs before the suffix comparison, whose start position would wrap for
        // shorter names. It also refuses a bare ".json", while "a.json" passes.
        if (!safe || !ReadFile(file, text)) {
            error = "unknown scene fragment \"" + relative + "\"";
            return std::nullopt;
        }
    }
    ContentDoc doc{file, {}};
    if (!Parse(text, file, doc.json, error)) return std::nullopt;
    return doc;
}

void ContentLibrary::SetBuildOrder(std::vector<std::string> names) {
    buildOrder_ = std::move(names);
}

std::optional<std::vector<std::string>> ContentLibrary::BuildOrder(std::string& error) {
    // An order set in memory wins, and the file is then not read at all; otherwise it is read
    // again on each call.
    if (buildOrder_) return buildOrder_;
    const std::string file = "scenes/scenes.json";
    std::string text;
    if (!ReadFile(file, text)) {
        error = file + ": missing (it lists the scenes by build index)";
        return std::nullopt;
    }
    nlohmann::json json;
    if (!Parse(text, file, json, error)) return std::nullopt;
    auto scenes = json.is_object() ? json.find("scenes") : json.end();
    if (!json.is_object() || scenes == json.end() || !scenes->is_array()) {
        error = file + ": expected {\"scenes\": [\"SceneName\", ...]}";
        return std::nullopt;
    }
    std::vector<std::string> out;
    for (size_t i = 0; i < scenes->size(); ++i) {
        // A position in the list is the build index, so one bad entry fails the whole list:
        // skipping entry 1 would move entry 2 into its place.
        if (!(*scenes)[i].is_string()) {
            error = file + ": field \"scenes[" + std::to_string(i) + "]\": expected a scene name (a string)";
            return std::nullopt;
        }
        out.push_back((*scenes)[i].get<std::string>());
    }
    return out;
}

std::vector<std::string> ContentLibrary::NamesOnDisk(const std::string& folder) const {
    std::vector<std::string> out;
    std::error_code ec;
    // With the error code, a folder that can't be opened yields no names instead of an exception.
    // Subfolders aren't entered, so fragments kept there don't appear.
    for (const auto& entry : fs::directory_iterator(fs::path(root_) / folder, ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        out.push_back(entry.path().stem().string());
    }
    return out;
}

std::vector<std::string> ContentLibrary::TemplateNames() const {
    std::vector<std::string> out = NamesOnDisk("templates");
    for (auto& [name, src] : templateSources_) out.push_back(name);
    std::sort(out.begin(), out.end());
    // `unique` only drops neighbours, hence the sort first; a name both on disk and in memory
    // comes out once.
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

std::vector<std::string> ContentLibrary::SceneNames() const {
    std::vector<std::string> out = NamesOnDisk("scenes");
    // scenes.json is the build order list, not a scene. It is removed before the in-memory names
    // join, so those aren't filtered.
    out.erase(std::remove(out.begin(), out.end(), "scenes"), out.end());
    for (auto& [name, src] : sceneSources_) out.push_back(name);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

}  // namespace vr
