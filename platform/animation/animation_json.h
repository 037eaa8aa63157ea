#pragma once
// Reading clips and controllers from their JSON form (see content/animation/README.md).
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/animation/animator_controller.h"

namespace vr::animjson {

using Json = nlohmann::json;

// Collects "<file>: <where>: <message>" lines.
class Problems {
public:
    Problems(std::string file, std::vector<std::string>& out) : file_(std::move(file)), out_(out) {}
    void Add(const std::string& where, const std::string& message);
    bool any() const { return count_ > 0; }
    const std::string& file() const { return file_; }

private:
    std::string file_;
    std::vector<std::string>& out_;
    int count_ = 0;
};

// Reports every key of `object` that is not in `known`.
void CheckKeys(const Json& object, std::initializer_list<const char*> known, const std::string& where,
               Problems& problems);

// Optional typed members: absent keeps `out`; a wrong type is reported.
bool ReadNumber(const Json& object, const char* key, float& out, const std::string& where,
                Problems& problems);
bool ReadBool(const Json& object, const char* key, bool& out, const std::string& where, Problems& problems);
bool ReadString(const Json& object, const char* key, std::string& out, const std::string& where,
                Problems& problems);

// `defaultName` is used when the document has no "name".
std::optional<AnimationClip> ParseClip(const Json& doc, const std::string& defaultName, Problems& problems);

using ClipLookup = std::function<std::shared_ptr<const AnimationClip>(const std::string&)>;
std::optional<AnimatorController> ParseController(const Json& doc, const std::string& defaultName,
                                                  const ClipLookup& clips, Problems& problems);

}  // namespace vr::animjson
