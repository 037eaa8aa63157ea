#pragma once
// Checks over all of the content at once, registered by whoever knows the rule (the game registers
// its own), so the loader stays free of game knowledge. A rule sees every object of every scene,
// fragment and template as authored, plus what the animation and sound files define.
//
//   ContentRules::Get().Add("tools have a tool component", [](const ContentRuleContext& c, auto& problems) {
//       c.ForEachObject([&](const ContentObject& o) { ... problems.push_back(o.Where() + ": ..."); });
//   });
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "platform/scene/content_library.h"

namespace vr {

struct ComponentType;

// One object as written in a file. A template placement is not an object here: its template is
// walked on its own.
struct ContentObject {
    const ContentDoc* doc = nullptr;
    std::string path;          // "Tool_Razor/Model", from the file's root object
    std::string templateName;  // set on a template's root object
    const nlohmann::json* json = nullptr;

    // The object's components of `type` as authored ({"type": ..., fields...}), in order.
    std::vector<const nlohmann::json*> Components(const std::string& type) const;
    const nlohmann::json* FirstComponent(const std::string& type) const;
    // Every component, with its registered type (nullptr if the type is unknown).
    std::vector<std::pair<const nlohmann::json*, const ComponentType*>> AllComponents() const;

    // "templates/Tool_Razor.json: object \"Tool_Razor\"", then ", component X", then ", field \"f\"".
    std::string Where(const std::string& component = "", const std::string& field = "") const;
};

// What a controller file defines, as far as rules need it.
struct ContentController {
    std::string file;
    bool loaded = true;  // false: the file has problems of its own (already reported), nothing below is known
    std::vector<std::string> states;
    std::vector<std::string> parameters;
    std::vector<std::string> clips;  // the clips its states play
};

// What a clip file defines, as far as rules need it.
struct ContentClip {
    std::string file;
    std::vector<std::string> eventFunctions;
};

class ContentRuleContext {
public:
    explicit ContentRuleContext(ContentLibrary& library) : library_(library) {}

    ContentLibrary& library() const { return library_; }

    // Reads every scene (with the fragments it includes) and template of the library. Files that do
    // not parse are left out; the loader reports them.
    void CollectDocs();
    const std::vector<ContentDoc>& docs() const { return docs_; }

    // Filled by whoever parses animation and sound files (content_check).
    std::map<std::string, ContentClip> clips;
    std::map<std::string, ContentController> controllers;
    std::set<std::string> sounds;

    // Every object of every collected doc, parents before children.
    void ForEachObject(const std::function<void(const ContentObject&)>& visit) const;
    // The object at `path` below `from` in the same doc ("." is `from` itself); nullptr if none or
    // if the path goes into a template placement.
    const nlohmann::json* FindBelow(const ContentObject& from, const std::string& path) const;

    bool HasSound(const std::string& name) const { return sounds.count(name) > 0; }
    const ContentController* Controller(const std::string& name) const;

private:
    ContentLibrary& library_;
    std::vector<ContentDoc> docs_;
};

using ContentRule = std::function<void(const ContentRuleContext&, std::vector<std::string>& problems)>;

class ContentRules {
public:
    static ContentRules& Get();

    // Adding a rule under a name already taken replaces it, so registering twice is harmless.
    void Add(std::string name, ContentRule rule);
    void Remove(const std::string& name);
    std::vector<std::string> Names() const;

    // Runs every rule; returns the problems they found, in rule-name order.
    std::vector<std::string> Run(const ContentRuleContext& context) const;

private:
    std::map<std::string, ContentRule> rules_;
};

}  // namespace vr
