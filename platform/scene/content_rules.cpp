/*
 * Gathers scenes, the fragments they include and templates into one list of docs, then runs the
 * registered checks over it. CollectDocs has to come before ForEachObject, which walks only what
 * was collected and passes one object at a time to the rule's visitor. Those objects point into
 * the JSON held by docs_, so collecting again leaves older ones dangling. The rule registry is one
 * map shared by the whole process, and its rules append to a common problem list.
 */
#include "platform/scene/content_rules.h"

#include <sstream>

#include "platform/core/type_registry.h"

namespace vr {

using Json = nlohmann::json;

namespace {

// Passes over template placements, so a path can't lead into one. When two children share a name,
// the first wins.
const Json* ChildNamed(const Json& object, const std::string& name) {
    auto children = object.find("children");
    if (children == object.end() || !children->is_array()) return nullptr;
    for (const Json& c : *children)
        if (c.is_object() && !c.contains("template") && c.value("name", std::string()) == name) return &c;
    return nullptr;
}

// Depth first. Only the object a walk starts from gets templateName, since the recursion hands
// down an empty one. A child "Model" under "Tool_Razor" gets the path "Tool_Razor/Model".
void Walk(const ContentDoc& doc, const Json& object, const std::string& parentPath,
          const std::string& templateName, const std::function<void(const ContentObject&)>& visit) {
    // Placements and includes are walked where they are defined.
    if (!object.is_object() || object.contains("template") || object.contains("include")) return;
    const std::string name = object.value("name", std::string());
    ContentObject o;
    o.doc = &doc;
    o.path = parentPath.empty() ? name : parentPath + "/" + name;
    o.templateName = templateName;
    o.json = &object;
    visit(o);
    auto children = object.find("children");
    if (children == object.end() || !children->is_array()) return;
    for (const Json& c : *children) Walk(doc, c, o.path, "", visit);
}

}  // namespace

std::vector<const Json*> ContentObject::Components(const std::string& type) const {
    std::vector<const Json*> out;
    // AllComponents has already dropped entries that are not objects, on which value() would
    // throw.
    for (auto& [c, t] : AllComponents())
        if (c->value("type", std::string()) == type) out.push_back(c);
    return out;
}

const Json* ContentObject::FirstComponent(const std::string& type) const {
    auto all = Components(type);
    return all.empty() ? nullptr : all.front();
}

std::vector<std::pair<const Json*, const ComponentType*>> ContentObject::AllComponents() const {
    std::vector<std::pair<const Json*, const ComponentType*>> out;
    auto list = json->find("components");
    if (list == json->end() || !list->is_array()) return out;
    for (const Json& c : *list) {
        if (!c.is_object()) continue;
        auto type = c.find("type");
        // An entry whose type is absent or not a string stays in the list with nullptr, so a rule
        // can still see it.
        const ComponentType* t = type != c.end() && type->is_string()
                                     ? ComponentTypes::Get().ByName(type->get<std::string>())
                                     : nullptr;
        out.emplace_back(&c, t);
    }
    return out;
}

std::string ContentObject::Where(const std::string& component, const std::string& field) const {
    std::string s = doc->file + ": object \"" + path + "\"";
    if (!component.empty()) s += ", component " + component;
    if (!field.empty()) s += ", field \"" + field + "\"";
    return s;
}

void ContentRuleContext::CollectDocs() {
    docs_.clear();
    std::set<std::string> files;
    auto keep = [&](ContentDoc doc) {
        // One doc per file: a fragment included by two scenes is checked once.
        if (files.insert(doc.file).second) docs_.push_back(std::move(doc));
    };
    for (const std::string& name : library_.SceneNames()) {
        std::string error;
        auto scene = library_.Scene(name, error);
        if (!scene || !scene->json.is_object()) continue;
        // A copy, because the next line moves the scene's JSON away while the includes are still
        // to be read.
        const Json objects = scene->json.value("objects", Json::array());
        keep(std::move(*scene));
        if (!objects.is_array()) continue;
        for (const Json& o : objects) {
            if (!o.is_object() || !o.contains("include") || !o["include"].is_string()) continue;
            auto fragment = library_.Fragment(o["include"].get<std::string>(), error);
            if (fragment) keep(std::move(*fragment));
        }
    }
    for (const std::string& name : library_.TemplateNames()) {
        std::string error;
        if (const ContentDoc* t = library_.Template(name, error)) keep(*t);
    }
}

void ContentRuleContext::ForEachObject(const std::function<void(const ContentObject&)>& visit) const {
    for (const ContentDoc& doc : docs_) {
        if (!doc.json.is_object()) continue;
        // A root object is walked as a template and carries the doc's name; other docs are walked
        // from each entry of their objects array.
        if (auto root = doc.json.find("root"); root != doc.json.end()) {
            Walk(doc, *root, "", doc.json.value("name", std::string()), visit);
        } else if (auto objects = doc.json.find("objects");
                   objects != doc.json.end() && objects->is_array()) {
            for (const Json& o : *objects) Walk(doc, o, "", "", visit);
        }
    }
}

const Json* ContentRuleContext::FindBelow(const ContentObject& from, const std::string& path) const {
    const Json* at = from.json;
    std::stringstream parts(path);
    std::string part;
    // Stops at the first part with no match. Empty parts and "." stay on the current object, so
    // "./Model//Grip" finds the same object as "Model/Grip", and an empty path gives `from`
    // itself.
    while (at && std::getline(parts, part, '/'))
        if (!part.empty() && part != ".") at = ChildNamed(*at, part);
    return at;
}

const ContentController* ContentRuleContext::Controller(const std::string& name) const {
    auto it = controllers.find(name);
    return it == controllers.end() ? nullptr : &it->second;
}

ContentRules& ContentRules::Get() {
    // Built on the first call, so a rule added from another file's static initialiser finds the
    // map ready.
    static ContentRules rules;
    return rules;
}

void ContentRules::Add(std::string name, ContentRule rule) {
    rules_[std::move(name)] = std::move(rule);
}

void ContentRules::Remove(const std::string& name) {
    rules_.erase(name);
}

std::vector<std::string> ContentRules::Names() const {
    std::vector<std::string> names;
    for (auto& [name, rule] : rules_) names.push_back(name);
    return names;
}

std::vector<std::string> ContentRules::Run(const ContentRuleContext& context) const {
    std::vector<std::string> problems;
    // A rule must not remove itself from here, as that would erase the map entry the loop stands
    // on.
    for (auto& [name, rule] : rules_) rule(context, problems);
    return problems;
}

}  // namespace vr
