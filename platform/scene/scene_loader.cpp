/*
 * Turns scene and template JSON into live objects in two passes inside one load batch. The first
 * pass walks the JSON recursively, creates objects and components, and queues each component with
 * its JSON and its path scope. The second runs only if the first found no error and reads the
 * component fields, by which time every object of the load exists. Errors collect in a list
 * instead of stopping the load at the first one, and a failed or dry run destroys what it made. A
 * Loader holds the state of one load, so each entry point at the end makes a fresh one.
 */
#include "platform/scene/scene_loader.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <set>

#include "platform/core/type_registry.h"
#include "platform/scene/field_reader.h"

namespace vr {

// Newlines go between errors, with none at the end; no errors gives an empty string.
std::string LoadResult::message() const {
    std::string out;
    for (const std::string& e : errors) out += (out.empty() ? "" : "\n") + e;
    return out;
}

namespace {

// "scenes/Gameplay.json: object "Street/Door", component Door, field "speed": <what>"
std::string Describe(const std::string& file, const std::string& objectPath, const std::string& component,
                     const std::string& field, const std::string& what) {
    // Empty parts are left out, and the separator depends on what came before. With file a.json
    // and only field "name" the text starts a.json: field "name": and with object "Street" as well
    // it starts a.json: object "Street", field "name":
    std::string s = file;
    if (!objectPath.empty()) s += ": object \"" + objectPath + "\"";
    if (!component.empty()) s += (objectPath.empty() ? ": component " : ", component ") + component;
    if (!field.empty())
        s += std::string(objectPath.empty() && component.empty() ? ": " : ", ") + "field \"" + field + "\"";
    return s + ": " + what;
}

// An empty parent marks the top level: "" and "Street" give "Street", while "Street" and "Door"
// give "Street/Door".
std::string JoinPath(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
}

// Where paths resolve: a template's root, or (root == nullptr) the scene being loaded.
struct Scope {
    std::string file;
    // Place fills this in once the template's root is built. Bind runs later, so paths inside a
    // template find it set.
    GameObject* root = nullptr;
};

// A created component whose fields are still unread. json and scope are borrowed, so the document
// and the Scope behind them must stay in place until Bind has run.
struct Pending {
    Component* component;
    const ComponentType* type;
    const Json* json;
    Scope* scope;
    std::string objectPath;
};

// Deeper nesting is a content mistake, and building it would recurse past what the stack holds.
constexpr int kMaxDepth = 256;

const std::set<std::string> kObjectKeys = {
    "name",     "tag",   "layer",    "active",     "position",
    "rotation", "scale", "children", "components", "dontDestroyOnLoad"};

class Loader {
public:
    Loader(World& world, ContentLibrary& library) : world_(world), library_(library) {}

    LoadResult Scene(const ContentDoc& doc, bool dryRun);
    LoadResult Template(const std::string& name, Transform* parent, bool dryRun);

    void Error(const std::string& file, const std::string& path, const std::string& component,
               const std::string& field, const std::string& what) {
        std::string e = Describe(file, path, component, field, what);
        // A template placed many times repeats its problems; say each once.
        if (seen_.insert(e).second) errors_.push_back(std::move(e));
    }
    GameObject* Resolve(const Scope& scope, const std::string& path) const;

private:
    // Build guards the depth, BuildAt creates a plain object or hands over to Place, and Place
    // calls Build again for the template's root.
    GameObject* Build(const Json& j, Transform* parent, Scope* scope, const std::string& parentPath);
    GameObject* BuildAt(const Json& j, Transform* parent, Scope* scope, const std::string& parentPath);
    GameObject* Place(const Json& j, Transform* parent, Scope* scope, const std::string& parentPath);
    void ApplyObjectFields(GameObject* go, const Json& j, Scope* scope, const std::string& path,
                           bool instance);
    void AddComponents(GameObject* go, const Json& list, Scope* scope, const std::string& path);
    void BuildChildren(GameObject* go, const Json& list, Scope* scope, const std::string& path);
    void Bind();
    LoadResult Finish(bool dryRun);

    World& world_;
    ContentLibrary& library_;
    // Held by pointer so that a Scope keeps its address while this vector grows; pending_ stores
    // raw pointers to them.
    std::vector<std::unique_ptr<Scope>> scopes_;
    // A deque leaves its elements in place on push_back, which keeps the JSON pointers in pending_
    // valid as further fragments arrive.
    std::deque<ContentDoc> fragments_;  // kept alive while their objects are bound
    std::vector<Pending> pending_;
    std::vector<GameObject*> created_;     // top-level objects this load made
    std::vector<GameObject*> sceneRoots_;  // what scene paths start from
    // Templates being expanded right now, outermost first; Place searches it for cycles.
    std::vector<std::string> templateStack_;
    std::vector<std::string> errors_;
    std::set<std::string> seen_;
    int depth_ = 0;  // objects being built, counting template roots
};

// Reports field errors of one object or component with its file and path.
class Context : public ReadContext {
public:
    Context(Loader& loader, const Scope& scope, std::string path, std::string component)
        : loader_(loader), scope_(scope), path_(std::move(path)), component_(std::move(component)) {}
    // The scope belongs to the file the field came from, so the same path can name different
    // objects in a template and in the scene.
    GameObject* ResolvePath(const std::string& path) override { return loader_.Resolve(scope_, path); }
    void Error(const std::string& field, const std::string& message) override {
        loader_.Error(scope_.file, path_, component_, field, message);
    }

private:
    Loader& loader_;
    const Scope& scope_;
    std::string path_;
    std::string component_;
};

// Returns nullptr if nothing matches. In a template the path is looked up below its root, and "."
// is the root itself. In a scene the first name must match a root object, and the rest is looked
// up below that one.
GameObject* Loader::Resolve(const Scope& scope, const std::string& path) const {
    if (scope.root) {
        if (path == ".") return scope.root;
        Transform* t = scope.root->transform().Find(path);
        return t ? t->gameObject() : nullptr;
    }
    size_t slash = path.find('/');
    // For "Street/Door/Knob" slash is 6, head is "Street" and the rest is "Door/Knob". Without a
    // slash, find gives npos and head is the whole path.
    const std::string head = path.substr(0, slash);
    auto descend = [&](GameObject* root) -> GameObject* {
        if (root->name != head) return nullptr;
        if (slash == std::string::npos) return root;
        Transform* t = root->transform().Find(path.substr(slash + 1));
        return t ? t->gameObject() : nullptr;
    };
    // This load's roots come first, so they win over a kept object of the same name. A root whose
    // name fits but which lacks the rest of the path does not end the search.
    for (GameObject* r : sceneRoots_)
        if (GameObject* found = descend(r)) return found;
    // Objects kept from an earlier scene (dontDestroyOnLoad) can be referenced too.
    for (GameObject* r : world_.Roots()) {
        // A scene load has tried its own roots in the loop above.
        if (std::find(created_.begin(), created_.end(), r) != created_.end()) continue;
        if (GameObject* found = descend(r)) return found;
    }
    return nullptr;
}

GameObject* Loader::Build(const Json& j, Transform* parent, Scope* scope, const std::string& parentPath) {
    // A placed template uses two levels, one for the placement and one for the template's root.
    // The object at level 256 arrives with depth_ at 255 and is built; its child finds depth_ at
    // 256 and is refused.
    if (depth_ >= kMaxDepth) {
        // The path itself would be thousands of names long; its first levels say where.
        Error(scope->file, parentPath.substr(0, 200) + (parentPath.size() > 200 ? "/..." : ""), "",
              "children", "objects are nested more than " + std::to_string(kMaxDepth) + " levels deep");
        return nullptr;
    }
    ++depth_;
    GameObject* made = BuildAt(j, parent, scope, parentPath);
    --depth_;
    return made;
}

GameObject* Loader::BuildAt(const Json& j, Transform* parent, Scope* scope, const std::string& parentPath) {
    if (!j.is_object()) {
        Error(scope->file, parentPath, "", "", "expected an object, got " + JsonKind(j));
        return nullptr;
    }
    // Tested before the name check, because a placement may leave out its name and take the one of
    // the template's root.
    if (j.contains("template")) return Place(j, parent, scope, parentPath);
    auto name = j.find("name");
    if (name == j.end() || !name->is_string() || name->get<std::string>().empty()) {
        Error(scope->file, JoinPath(parentPath, "?"), "", "name",
              "every object needs a name (a non-empty string)");
        return nullptr;
    }
    const std::string path = JoinPath(parentPath, name->get<std::string>());
    GameObject* go = world_.CreateObject(name->get<std::string>(), parent);
    // Recorded before fields, components and children are read, so an error in any of them still
    // leaves Finish a root to remove.
    if (!parent) created_.push_back(go);
    ApplyObjectFields(go, j, scope, path, false);
    // An object's components are queued before those of its children, so Bind goes through the
    // tree from the top down.
    if (auto c = j.find("components"); c != j.end()) AddComponents(go, *c, scope, path);
    if (auto c = j.find("children"); c != j.end()) BuildChildren(go, *c, scope, path);
    return go;
}

GameObject* Loader::Place(const Json& j, Transform* parent, Scope* scope, const std::string& parentPath) {
    // Precondition: j has a "template" key. BuildAt tests for it, and Loader::Template writes it
    // into the placement it makes.
    const Json& t = j["template"];
    auto ownName = j.find("name");
    // Path for errors raised before there is an object to ask for its name. Under "Street", a
    // placement of "Lamp" is reported as "Street/Lamp", or as "Street/L1" if it names itself "L1".
    std::string here =
        JoinPath(parentPath, ownName != j.end() && ownName->is_string() ? ownName->get<std::string>()
                             : t.is_string()                            ? t.get<std::string>()
                                                                        : std::string("?"));
    if (!t.is_string()) {
        Error(scope->file, here, "", "template", "expected a template name (a string), got " + JsonKind(t));
        return nullptr;
    }
    const std::string name = t.get<std::string>();
    // Without this check a template that contains itself would expand until the depth limit. If A
    // places B and B places A, the stack holds A, B and the message shows A -> B -> A.
    if (std::find(templateStack_.begin(), templateStack_.end(), name) != templateStack_.end()) {
        std::string chain;
        for (auto& s : templateStack_) chain += s + " -> ";
        Error(scope->file, here, "", "template",
              "template \"" + name + "\" places itself (" + chain + name + ")");
        return nullptr;
    }
    std::string problem;
    const ContentDoc* doc = library_.Template(name, problem);
    if (!doc) {
        // A malformed file already names itself; a missing one is named from where it was asked for.
        if (problem.rfind("unknown template", 0) == 0)
            Error(scope->file, here, "", "template", problem);
        else if (seen_.insert(problem).second)
            errors_.push_back(problem);
        return nullptr;
    }
    const Json& tj = doc->json;
    if (!tj.is_object() || !tj.contains("root")) {
        Error(doc->file, "", "", "", "expected {\"name\": \"...\", \"root\": {object}}");
        return nullptr;
    }
    for (auto it = tj.begin(); it != tj.end(); ++it)
        if (it.key() != "name" && it.key() != "root") Error(doc->file, "", "", it.key(), "unknown field");
    // The name may be left out, but if present it must equal the one the template was requested
    // by.
    if (auto n = tj.find("name"); n != tj.end() && (!n->is_string() || n->get<std::string>() != name))
        Error(doc->file, "", "", "name",
              "the template is stored as \"" + name + "\" but names itself " + n->dump());
    // The body is built with its own file name and an empty parent path, so its errors point into
    // the template's file and not at the place that asked for it.
    scopes_.push_back(std::make_unique<Scope>(Scope{doc->file, nullptr}));
    Scope* inner = scopes_.back().get();
    templateStack_.push_back(name);
    GameObject* go = Build(tj["root"], parent, inner, "");
    // Popped as soon as the body is built, so siblings can place the same template; only nesting
    // counts as a cycle.
    templateStack_.pop_back();
    if (!go) return nullptr;
    inner->root = go;
    // Runs after the template's own fields, so the placement's values win. It takes the outer
    // scope, so errors in the overrides name the file that wrote them.
    ApplyObjectFields(go, j, scope, JoinPath(parentPath, go->name), true);
    return go;
}

void Loader::ApplyObjectFields(GameObject* go, const Json& j, Scope* scope, const std::string& path,
                               bool instance) {
    Context ctx(*this, *scope, path, "");
    FieldReader r(j, ctx);
    // Each local starts with the object's current value, so a field the reader does not write
    // stays as it was. A template root with scale 2, placed with just a position, keeps scale 2.
    std::string name = go->name;
    std::string tag = go->tag;
    int layer = go->layer;
    bool active = go->activeSelf();
    bool keep = go->dontDestroyOnLoad;
    Vec3 position = go->transform().localPosition;
    Quat rotation = go->transform().localRotation;
    Vec3 scale = go->transform().localScale;
    r("name", name);
    r("tag", tag);
    r("layer", layer);
    r("active", active);
    r("dontDestroyOnLoad", keep);
    r("position", position);
    r("rotation", rotation);
    r("scale", scale);
    if (instance) {
        // "children" and "components" are not listed for a placement: it can override the root's
        // own fields but not add to its contents.
        r.ReportUnknown({"template"});
    } else {
        r.ReportUnknown({"children", "components"});
    }
    if (!name.empty()) go->name = name;
    go->tag = tag;
    go->layer = layer;
    go->transform().localPosition = position;
    go->transform().localRotation = rotation;
    go->transform().localScale = scale;
    // The parent may also come from the caller of InstantiateTemplate, so a template whose root
    // sets this flag can be placed as a root but not under another object.
    if (keep && go->transform().parent())
        ctx.Error("dontDestroyOnLoad", "only a root object can survive scene loads");
    go->dontDestroyOnLoad = keep;
    go->SetActive(active);
}

void Loader::AddComponents(GameObject* go, const Json& list, Scope* scope, const std::string& path) {
    if (!list.is_array()) {
        Error(scope->file, path, "", "components", "expected an array, got " + JsonKind(list));
        return;
    }
    // A bad entry is reported and skipped, so one load shows the problems of the whole list. A
    // missing type in the third entry is reported as components[2].type.
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& c = list[i];
        const std::string field = "components[" + std::to_string(i) + "]";
        if (!c.is_object()) {
            Error(scope->file, path, "", field, "expected an object {\"type\": ...}, got " + JsonKind(c));
            continue;
        }
        auto type = c.find("type");
        if (type == c.end() || !type->is_string()) {
            Error(scope->file, path, "", field + ".type", "expected a component type name (a string)");
            continue;
        }
        const ComponentType* t = ComponentTypes::Get().ByName(type->get<std::string>());
        // A registered type without a create function cannot be built from content and gets the
        // same message.
        if (!t || !t->create) {
            Error(scope->file, path, "", field,
                  "unknown component type \"" + type->get<std::string>() + "\"");
            continue;
        }
        Component* made = go->AddComponentInstance(t->create());
        // Reading the fields waits for Bind, because a reference may name an object that comes
        // later in the content.
        pending_.push_back({made, t, &c, scope, path});
    }
}

void Loader::BuildChildren(GameObject* go, const Json& list, Scope* scope, const std::string& path) {
    if (!list.is_array()) {
        Error(scope->file, path, "", "children", "expected an array, got " + JsonKind(list));
        return;
    }
    std::set<std::string> names;
    for (const Json& child : list) {
        GameObject* made = Build(child, &go->transform(), scope, path);
        // Compares the built object's name, after any override by a placement. Two unnamed
        // placements under "Street" whose template root is "Crate" are reported as "Street/Crate".
        // A null result has already reported its own error.
        if (made && !names.insert(made->name).second)
            Error(scope->file, JoinPath(path, made->name), "", "name",
                  "duplicate sibling name \"" + made->name + "\" (paths to it would be ambiguous)");
    }
}

// Must run after a first pass without errors. That also guarantees every template scope its root;
// with a null root, Resolve would search the scene instead.
void Loader::Bind() {
    for (const Pending& p : pending_) {
        Context ctx(*this, *p.scope, p.objectPath, p.type->name);
        FieldReader r(*p.json, ctx);
        bool enabled = true;
        // "enabled" and "type" are handled here for every component, so a type's read function
        // deals only with its own fields.
        r("enabled", enabled);
        if (p.type->read) p.type->read(*p.component, r);
        r.ReportUnknown({"type"});
        p.component->SetEnabled(enabled);
    }
}

// Scene and Template leave through here on every path, since this closes the batch they opened.
LoadResult Loader::Finish(bool dryRun) {
    // Binding can add errors too, so the list is moved out only afterwards and the test below
    // covers both passes.
    if (errors_.empty()) Bind();
    LoadResult result;
    result.errors = std::move(errors_);
    // A dry run without errors goes on to the clean-up as well, and returns ok() with empty roots.
    if (result.ok() && !dryRun) {
        result.roots = created_;
        world_.EndLoadBatch();
        return result;
    }
    // Switched off before the batch closes, so nothing wakes; then gone without a hook.
    for (GameObject* go : created_) go->SetActive(false);
    world_.EndLoadBatch();
    for (GameObject* go : created_) {
        // Still being in a batch means that a caller opened one around this load, as
        // SceneManager::TryInstantiate does.
        if (world_.InLoadBatch())
            world_.Destroy(go);
        else
            world_.DestroyImmediate(go);
    }
    return result;
}

LoadResult Loader::Scene(const ContentDoc& doc, bool dryRun) {
    world_.BeginLoadBatch();
    scopes_.push_back(std::make_unique<Scope>(Scope{doc.file, nullptr}));
    Scope* scope = scopes_.back().get();
    const Json& j = doc.json;
    if (!j.is_object()) {
        Error(doc.file, "", "", "", "expected {\"name\": \"...\", \"objects\": [...]}, got " + JsonKind(j));
        return Finish(dryRun);
    }
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "name" && it.key() != "objects") Error(doc.file, "", "", it.key(), "unknown field");
    if (auto n = j.find("name"); n != j.end() && !n->is_string())
        Error(doc.file, "", "", "name", "expected a string, got " + JsonKind(*n));
    auto objects = j.find("objects");
    if (objects == j.end() || !objects->is_array()) {
        Error(doc.file, "", "", "objects", "expected an array of objects");
        return Finish(dryRun);
    }
    // One set serves the scene and its fragments, so a root name used in two of those files counts
    // as a duplicate.
    std::set<std::string> names;
    // Component JSON is bound after everything is built, so `o` must outlive this call.
    auto buildOne = [&](const Json& o, Scope* in) {
        GameObject* made = Build(o, nullptr, in, "");
        if (!made) return;
        sceneRoots_.push_back(made);
        if (!names.insert(made->name).second)
            Error(in->file, made->name, "", "name",
                  "duplicate sibling name \"" + made->name + "\" (paths to it would be ambiguous)");
    };
    // Fragments ({"include": "gameplay/x.json"}) let several files make up one scene; their objects
    // are roots of the scene like any other, and paths resolve across all of them.
    for (const Json& o : *objects) {
        if (!o.is_object() || !o.contains("include")) {
            buildOne(o, scope);
            continue;
        }
        const Json& inc = o["include"];
        // An include makes no object of its own that further keys could apply to, so it must be
        // the entry's only key.
        if (!inc.is_string() || o.size() != 1) {
            Error(doc.file, "", "", "include",
                  "expected {\"include\": \"<file under scenes/>\"} and nothing else");
            continue;
        }
        std::string error;
        auto frag = library_.Fragment(inc.get<std::string>(), error);
        if (!frag) {
            Error(doc.file, "", "", "include", error);
            continue;
        }
        // For JSON that is not an object, fobjects is a mere placeholder; the test below checks
        // is_object first and never dereferences it.
        auto fobjects = frag->json.is_object() ? frag->json.find("objects") : frag->json.end();
        if (!frag->json.is_object() || fobjects == frag->json.end() || !fobjects->is_array() ||
            frag->json.size() != 1) {
            Error(frag->file, "", "", "objects", "a scene fragment is {\"objects\": [...]} and nothing else");
            continue;
        }
        scopes_.push_back(std::make_unique<Scope>(Scope{frag->file, nullptr}));
        // Taken once: placing a template pushes a scope of its own, and the fragment's later objects
        // must still resolve their paths in the fragment's scope.
        Scope* fragmentScope = scopes_.back().get();
        // Moved to its final place before the loop, because pending_ keeps pointers into this JSON
        // until Bind.
        fragments_.push_back(std::move(*frag));
        for (const Json& fo : fragments_.back().json["objects"]) {
            if (fo.is_object() && fo.contains("include")) {
                const Json& nested = fo["include"];
                Error(fragmentScope->file, "", "", "include",
                      "a fragment cannot include another file (" +
                          (nested.is_string() ? nested.get<std::string>() : nested.dump()) +
                          "); include it from the scene itself");
                continue;
            }
            buildOne(fo, fragmentScope);
        }
    }
    return Finish(dryRun);
}

LoadResult Loader::Template(const std::string& name, Transform* parent, bool dryRun) {
    world_.BeginLoadBatch();
    scopes_.push_back(std::make_unique<Scope>(Scope{"Instantiate", nullptr}));
    // The smallest placement a scene file could contain, so instancing goes through the same
    // checks in Place. With no other key, it overrides nothing.
    Json placement = {{"template", name}};
    GameObject* go =
        Place(placement, parent, scopes_.back().get(), parent ? parent->gameObject()->Path() : "");
    // Without a parent, BuildAt has already recorded the root, and a second entry would make
    // Finish destroy it twice.
    if (go && parent) created_.push_back(go);  // so a failed load removes it from under its parent too
    LoadResult result = Finish(dryRun);
    // A placed root with a parent was tracked only for clean-up.
    if (result.ok() && !dryRun) result.roots = {go};
    return result;
}

}  // namespace

LoadResult LoadSceneObjects(World& world, ContentLibrary& library, const ContentDoc& scene) {
    return Loader(world, library).Scene(scene, false);
}

LoadResult InstantiateTemplate(World& world, ContentLibrary& library, const std::string& templateName,
                               Transform* parent) {
    return Loader(world, library).Template(templateName, parent, false);
}

LoadResult CheckScene(World& world, ContentLibrary& library, const ContentDoc& scene) {
    return Loader(world, library).Scene(scene, true);
}

LoadResult CheckTemplate(World& world, ContentLibrary& library, const std::string& templateName) {
    return Loader(world, library).Template(templateName, nullptr, true);
}

}  // namespace vr
