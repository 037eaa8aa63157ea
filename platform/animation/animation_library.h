#pragma once
// Every clip and controller a world can play, by name. Clips load before controllers, since
// controllers name their clips; a file with any problem adds nothing.
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/animation/animator_controller.h"

namespace vr {

class AnimationLibrary {
public:
    // Reads <contentRoot>/animation/clips/*.json, then <contentRoot>/animation/controllers/*.json.
    // Returns false if any file had a problem; each goes to errors().
    bool LoadFolder(const std::string& contentRoot);

    // One document each; `file` names it in messages ("animation/clips/Wave.json") and its stem
    // is the name when the document gives none.
    bool AddClipText(const std::string& text, const std::string& file);
    bool AddControllerText(const std::string& text, const std::string& file);

    std::shared_ptr<const AnimationClip> Clip(const std::string& name) const;
    std::shared_ptr<const AnimatorController> Controller(const std::string& name) const;
    std::vector<std::string> ClipNames() const;
    std::vector<std::string> ControllerNames() const;

    const std::vector<std::string>& errors() const { return errors_; }
    void ClearErrors() { errors_.clear(); }

private:
    // Parses a file's text; a malformed file is recorded among the errors.
    bool ParseText(const std::string& text, const std::string& file, nlohmann::json& doc);
    std::map<std::string, std::shared_ptr<const AnimationClip>> clips_;
    std::map<std::string, std::shared_ptr<const AnimatorController>> controllers_;
    std::vector<std::string> errors_;
};

}  // namespace vr
