/*
 * Loads animation JSON from a content folder into two maps keyed by name and hands out shared,
 * read-only assets from them. Each text goes through ParseText, then a parser that reports into
 * errors_, then a duplicate check, and only then into its map. Controller parsing looks clips up
 * through Clip(), so a controller's clips must be in the map before its text is added. Messages
 * pile up in errors_ until ClearErrors.
 */
#include "platform/animation/animation_library.h"

#include <algorithm>
#include <filesystem>

#include "platform/animation/animation_json.h"
#include "platform/core/text_files.h"
#include "platform/scene/content_library.h"

namespace vr {

namespace {
// "animation/clips/Wave.json" gives "Wave".
std::string Stem(const std::string& file) {
    return std::filesystem::path(file).stem().string();
}

}  // namespace

bool AnimationLibrary::LoadFolder(const std::string& contentRoot) {
    bool ok = true;
    const std::filesystem::path root = std::filesystem::path(contentRoot) / "animation";
    for (const char* kind : {"clips", "controllers"}) {
        for (const std::string& name : JsonFileNames(root / kind)) {
            const std::string file = std::string("animation/") + kind + "/" + name;
            std::string text;
            if (!ReadTextFile(root / kind / name, text)) {
                errors_.push_back(file + ": cannot be read");
                ok = false;
                continue;
            }
            // Compared as std::string, since == on two char pointers would compare addresses. The
            // add runs before its result is combined with ok, so one bad file does not keep the
            // rest from loading.
            bool added =
                std::string(kind) == "clips" ? AddClipText(text, file) : AddControllerText(text, file);
            ok = ok && added;
        }
    }
    return ok;
}

bool AnimationLibrary::ParseText(const std::string& text, const std::string& file, nlohmann::json& doc) {
    std::string error;
    if (ContentLibrary::Parse(text, file, doc, error)) return true;
    errors_.push_back(error);
    return false;
}

bool AnimationLibrary::AddClipText(const std::string& text, const std::string& file) {
    nlohmann::json doc;
    if (!ParseText(text, file, doc)) return false;
    animjson::Problems problems(file, errors_);
    auto clip = animjson::ParseClip(doc, Stem(file), problems);
    if (!clip) return false;
    // The first clip to take a name keeps it; a later one is reported and dropped.
    if (clips_.count(clip->name)) {
        problems.Add("", "a clip named '" + clip->name + "' is already loaded");
        return false;
    }
    // Copied first, because the move on the next line takes the clip's name along with its
    // contents.
    std::string name = clip->name;
    clips_[name] = std::make_shared<const AnimationClip>(std::move(*clip));
    return true;
}

bool AnimationLibrary::AddControllerText(const std::string& text, const std::string& file) {
    nlohmann::json doc;
    if (!ParseText(text, file, doc)) return false;
    animjson::Problems problems(file, errors_);
    auto controller = animjson::ParseController(
        doc, Stem(file), [this](const std::string& n) { return Clip(n); }, problems);
    if (!controller) return false;
    if (controllers_.count(controller->name)) {
        problems.Add("", "a controller named '" + controller->name + "' is already loaded");
        return false;
    }
    std::string name = controller->name;
    controllers_[name] = std::make_shared<const AnimatorController>(std::move(*controller));
    return true;
}

// Gives null for an unknown name. The shared pointer keeps the clip alive for as long as its
// holder needs it.
std::shared_ptr<const AnimationClip> AnimationLibrary::Clip(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

std::shared_ptr<const AnimatorController> AnimationLibrary::Controller(const std::string& name) const {
    auto it = controllers_.find(name);
    return it == controllers_.end() ? nullptr : it->second;
}

// The map is ordered by key, so the names come out sorted.
std::vector<std::string> AnimationLibrary::ClipNames() const {
    std::vector<std::string> out;
    for (auto& [n, c] : clips_) out.push_back(n);
    return out;
}

std::vector<std::string> AnimationLibrary::ControllerNames() const {
    std::vector<std::string> out;
    for (auto& [n, c] : controllers_) out.push_back(n);
    return out;
}

}  // namespace vr
