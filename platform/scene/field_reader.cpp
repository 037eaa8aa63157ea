/*
 * Converts JSON values into C++ fields, with one ReadValue overload for each plain type and shared
 * helpers for enums, number arrays and component references. A value that doesn't fit is reported
 * through the ReadContext under its field path, and the output keeps what it held before, normally
 * the C++ default. Object paths are resolved while reading, so the objects a reference names must
 * already be reachable through the context. Visited field names are remembered by the reader,
 * which is how left-over keys are found once all fields have been visited.
 */
#include "platform/scene/field_reader.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/component.h"
#include "platform/core/type_registry.h"

namespace vr {

// Integer, unsigned and float storage share one wording, because the difference means nothing to
// someone writing content.
std::string JsonKind(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return "a number";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        default:
            return "an unsupported value";
    }
}

// Keeps references to the object and the context, so both must outlive the reader. The prefix goes
// straight in front of field names and has to bring its own dot: "spots[2]." plus "target" gives
// "spots[2].target".
FieldReader::FieldReader(const Json& object, ReadContext& context, std::string prefix)
    : object_(object), context_(context), prefix_(std::move(prefix)) {}

// Call it after the type's Fields function has run; before that, no name counts as visited and
// each key would be returned. A value that is not an object has no keys and gives an empty list.
std::vector<std::string> FieldReader::UnvisitedKeys(std::initializer_list<std::string_view> ignore) const {
    std::vector<std::string> out;
    if (!object_.is_object()) return out;
    // Generic because visited_ holds strings while ignore holds string views.
    auto listed = [](const auto& names, const std::string& key) {
        return std::find(names.begin(), names.end(), key) != names.end();
    };
    for (auto it = object_.begin(); it != object_.end(); ++it)
        if (!listed(visited_, it.key()) && !listed(ignore, it.key())) out.push_back(it.key());
    return out;
}

void FieldReader::ReportUnknown(std::initializer_list<std::string_view> ignore) {
    for (const std::string& key : UnvisitedKeys(ignore)) context_.Error(prefix_ + key, "unknown field");
}

namespace {
// Whether a JSON number becomes a finite float.
bool FitsFloat(const Json& j) {
    // The caller has checked that j is a number. The test is done in double because 1e39 is finite
    // there but lies above the float maximum of about 3.4e38, and converting such a value to float
    // is undefined.
    const double d = j.get<double>();
    return std::isfinite(d) && std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max());
}
}  // namespace

void FieldReader::ReadValue(const Json& j, bool& out, const std::string& path) {
    // Strict on purpose of type: 0, 1 and "true" are refused. Error returns void, so returning its
    // call reports and leaves in one statement, with `out` untouched.
    if (!j.is_boolean()) return context_.Error(path, "expected true or false, got " + JsonKind(j));
    out = j.get<bool>();
}

void FieldReader::ReadValue(const Json& j, int& out, const std::string& path) {
    if (j.is_number_float()) {
        double d = j.get<double>();
        // A float without a fraction passes: 3.0 is read as 3, while 3.5 is reported.
        if (d != std::floor(d)) return context_.Error(path, "expected a whole number, got " + j.dump());
    } else if (!j.is_number()) {
        return context_.Error(path, "expected a whole number, got " + JsonKind(j));
    }
    double d = j.get<double>();
    // Has to come before the cast, which is undefined for a double outside the int range.
    // 3000000000 is a whole number but is stopped here.
    if (d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
        return context_.Error(path, "number " + j.dump() + " is out of range");
    out = static_cast<int>(d);
}

void FieldReader::ReadValue(const Json& j, float& out, const std::string& path) {
    if (!j.is_number()) return context_.Error(path, "expected a number, got " + JsonKind(j));
    // Only the size is checked. Digits beyond float precision are rounded away without an error.
    if (!FitsFloat(j)) return context_.Error(path, "number " + j.dump() + " is too large for a float");
    out = j.get<float>();
}

void FieldReader::ReadValue(const Json& j, double& out, const std::string& path) {
    if (!j.is_number()) return context_.Error(path, "expected a number, got " + JsonKind(j));
    out = j.get<double>();
}

void FieldReader::ReadValue(const Json& j, std::string& out, const std::string& path) {
    if (!j.is_string()) return context_.Error(path, "expected a string, got " + JsonKind(j));
    out = j.get<std::string>();
}

namespace {

// Reads [n numbers] into out[0..n); false after reporting.
bool ReadNumbers(const Json& j, float* out, size_t n, const std::string& path, ReadContext& ctx,
                 size_t alsoAllowed = 0) {
    if (!j.is_array()) {
        ctx.Error(path, "expected an array of " + std::to_string(n) + " numbers, got " + JsonKind(j));
        return false;
    }
    // With alsoAllowed at 0 only n numbers are accepted. Otherwise either length is, and `out`
    // needs room for the longer one.
    if (j.size() != n && (alsoAllowed == 0 || j.size() != alsoAllowed)) {
        std::string want = std::to_string(n) + (alsoAllowed ? " or " + std::to_string(alsoAllowed) : "");
        ctx.Error(path, "expected " + want + " numbers, got " + std::to_string(j.size()));
        return false;
    }
    // All elements are checked before the first is stored, so a bad one leaves the caller's array
    // as it was. Reading stops at the first fault: [1, "x", 3] in a field "offset" is reported at
    // "offset[1]".
    for (size_t i = 0; i < j.size(); ++i)
        if (!j[i].is_number()) {
            ctx.Error(path + "[" + std::to_string(i) + "]", "expected a number, got " + JsonKind(j[i]));
            return false;
        } else if (!FitsFloat(j[i])) {
            // 1e39 would turn into an infinite position that nothing downstream can recover from.
            ctx.Error(path + "[" + std::to_string(i) + "]",
                      "number " + j[i].dump() + " is too large for a float");
            return false;
        }
    // Runs over j.size(), not n. When the shorter form is given, the remaining slots keep the
    // caller's values, which is how a colour without alpha stays opaque.
    for (size_t i = 0; i < j.size(); ++i) out[i] = j[i].get<float>();
    return true;
}

// Gives -1 for a character that is not a hex digit, which the colour reader takes as a malformed
// string.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

void FieldReader::ReadValue(const Json& j, Vec2& out, const std::string& path) {
    float v[2];
    if (ReadNumbers(j, v, 2, path, context_)) out = {v[0], v[1]};
}

void FieldReader::ReadValue(const Json& j, Vec3& out, const std::string& path) {
    float v[3];
    if (ReadNumbers(j, v, 3, path, context_)) out = {v[0], v[1], v[2]};
}

void FieldReader::ReadValue(const Json& j, Vec4& out, const std::string& path) {
    float v[4];
    if (ReadNumbers(j, v, 4, path, context_)) out = {v[0], v[1], v[2], v[3]};
}

// Rotations are authored as three Euler angles, not as four quaternion components. FieldWriter
// goes the other way through ToEuler.
void FieldReader::ReadValue(const Json& j, Quat& out, const std::string& path) {
    float v[3];
    if (ReadNumbers(j, v, 3, path, context_)) out = Euler(v[0], v[1], v[2]);
}

void FieldReader::ReadValue(const Json& j, Color& out, const std::string& path) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        // Only lengths 7 and 9 pass, so the loop below has a second digit at i + 1 for each pair
        // it reads.
        bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#';
        float channels[4] = {1, 1, 1, 1};
        // i takes the values 1, 3, 5 and, with alpha, 7, so i / 2 gives channels 0 to 3. "#FF8000"
        // becomes 255/255 = 1, 128/255 = about 0.502 and 0, and alpha keeps its initial 1.
        for (size_t i = 1; ok && i < s.size(); i += 2) {
            int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
            if (hi < 0 || lo < 0)
                ok = false;
            else
                channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        if (!ok)
            return context_.Error(path, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + s + "\"");
        out = {channels[0], channels[1], channels[2], channels[3]};
        return;
    }
    float v[4] = {1, 1, 1, 1};
    // Checked here as well as in ReadNumbers, so that the message can mention the string form.
    if (!j.is_array())
        return context_.Error(path, "expected a colour [r,g,b(,a)] or \"#RRGGBB\", got " + JsonKind(j));
    // Three or four numbers are accepted, and v[3] stays 1 when there are three. Values are not
    // clamped to 0..1.
    if (ReadNumbers(j, v, 3, path, context_, 4)) out = {v[0], v[1], v[2], v[3]};
}

void FieldReader::ReadValue(const Json& j, Ref<GameObject>& out, const std::string& path) {
    // Null and the empty string both clear the reference, even when the C++ default points
    // somewhere. Leaving the field out keeps that default.
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
        out = nullptr;
        return;
    }
    if (!j.is_string()) return context_.Error(path, "expected an object path (a string), got " + JsonKind(j));
    const std::string target = j.get<std::string>();
    GameObject* go = context_.ResolvePath(target);
    if (!go) return context_.Error(path, "no object at path \"" + target + "\"");
    out = Ref<GameObject>(go);
}

namespace {

// Searches the components for one whose registered type lists the operation, with or without an
// argument. Components of unregistered types are passed over.
bool HasMethod(GameObject* go, const std::string& method) {
    for (auto& c : go->components()) {
        const Component& comp = *c;
        // typeid on a reference to a polymorphic object gives its actual class, and the registry
        // is looked up by that.
        const ComponentType* t = ComponentTypes::Get().ByType(std::type_index(typeid(comp)));
        if (t && (t->methods.count(method) || t->methodsWithArg.count(method))) return true;
    }
    return false;
}

// The fallback text serves field types that are not registered under a name of their own.
std::string TypeLabel(std::type_index type) {
    const ComponentType* t = ComponentTypes::Get().ByType(type);
    return t ? t->name : std::string("the field's type");
}

}  // namespace

void FieldReader::ReadValue(const Json& j, Event& out, const std::string& path) {
    if (j.is_null()) {
        out.persistent.clear();
        return;
    }
    if (!j.is_array())
        return context_.Error(path, "expected an array of {target, method}, got " + JsonKind(j));
    // Bindings are gathered aside and replace the old list only if each entry was good. With one
    // bad entry out of three, three are still examined and the event keeps its previous bindings.
    std::vector<EventBinding> bindings;
    bool ok = true;
    for (size_t i = 0; i < j.size(); ++i) {
        const Json& b = j[i];
        const std::string at = path + "[" + std::to_string(i) + "]";
        if (!b.is_object()) {
            context_.Error(at, "expected an object {target, method}, got " + JsonKind(b));
            ok = false;
            continue;
        }
        for (auto it = b.begin(); it != b.end(); ++it)
            if (it.key() != "target" && it.key() != "method" && it.key() != "arg") {
                context_.Error(at + "." + it.key(), "unknown field");
                // No continue here, so a bad target or method in the same entry is reported in the
                // same pass.
                ok = false;
            }
        auto target = b.find("target");
        auto method = b.find("method");
        auto arg = b.find("arg");
        if (target == b.end() || !target->is_string()) {
            context_.Error(at + ".target", "expected an object path (a string)");
            ok = false;
            continue;
        }
        if (method == b.end() || !method->is_string()) {
            context_.Error(at + ".method", "expected an operation name (a string)");
            ok = false;
            continue;
        }
        if (arg != b.end() && !arg->is_string()) {
            context_.Error(at + ".arg", "expected a string, got " + JsonKind(*arg));
            ok = false;
            continue;
        }
        const std::string targetPath = target->get<std::string>();
        const std::string methodName = method->get<std::string>();
        GameObject* go = context_.ResolvePath(targetPath);
        if (!go) {
            context_.Error(at + ".target", "no object at path \"" + targetPath + "\"");
            ok = false;
            continue;
        }
        // Checked while loading, so a misspelt operation shows up as a content error with its
        // path.
        if (!HasMethod(go, methodName)) {
            context_.Error(at + ".method",
                           "no component on \"" + targetPath + "\" has an operation \"" + methodName + "\"");
            ok = false;
            continue;
        }
        // A missing arg is stored as an empty string, and FieldWriter leaves an empty one out
        // again.
        bindings.push_back({Ref<GameObject>(go), methodName, arg != b.end() ? arg->get<std::string>() : ""});
    }
    if (ok) out.persistent = std::move(bindings);
}

// The index is cast straight to the enum by Read, so the order of names must follow enumerators
// numbered from 0. Names match exactly, including case.
int FieldReader::EnumIndex(const Json& j, const std::string_view* names, size_t count,
                           const std::string& path) {
    auto list = [&] {
        std::string s;
        for (size_t i = 0; i < count; ++i) s += (i ? ", " : "") + std::string(names[i]);
        return s;
    };
    if (j.is_string()) {
        const std::string name = j.get<std::string>();
        for (size_t i = 0; i < count; ++i)
            if (names[i] == name) return static_cast<int>(i);
        context_.Error(path, "unknown value \"" + name + "\" (expected one of: " + list() + ")");
        return -1;
    }
    if (j.is_number_integer() || j.is_number_unsigned()) {
        long long v = j.get<long long>();
        // Compared as a signed value, so that a negative number fails the first test instead of
        // turning into a large index.
        if (v >= 0 && v < static_cast<long long>(count)) return static_cast<int>(v);
        context_.Error(path, "value " + j.dump() + " is out of range 0.." + std::to_string(count - 1));
        return -1;
    }
    context_.Error(path, "expected a name (one of: " + list() + "), got " + JsonKind(j));
    return -1;
}

// Takes either a path string or {path, component}. The string form picks the first component that
// fits the field's type; the object form can narrow this to one registered type. Each failure is
// reported once and gives nullptr, and the caller then leaves its reference alone.
Component* FieldReader::ResolveComponent(const Json& j, const std::string& path, bool (*accepts)(Component*),
                                         std::type_index fieldType) {
    std::string objectPath, typeName;
    if (j.is_string()) {
        objectPath = j.get<std::string>();
    } else if (j.is_object()) {
        auto p = j.find("path");
        auto c = j.find("component");
        if (p == j.end() || !p->is_string()) {
            context_.Error(path + ".path", "expected an object path (a string)");
            return nullptr;
        }
        objectPath = p->get<std::string>();
        if (c != j.end()) {
            if (!c->is_string()) {
                context_.Error(path + ".component", "expected a component type name, got " + JsonKind(*c));
                return nullptr;
            }
            typeName = c->get<std::string>();
        }
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.key() != "path" && it.key() != "component") {
                context_.Error(path + "." + it.key(), "unknown field");
                return nullptr;
            }
    } else {
        context_.Error(path, "expected an object path (a string) or {path, component}, got " + JsonKind(j));
        return nullptr;
    }
    GameObject* go = context_.ResolvePath(objectPath);
    if (!go) {
        context_.Error(path, "no object at path \"" + objectPath + "\"");
        return nullptr;
    }
    const ComponentType* named = nullptr;
    // An absent or empty component name means no narrowing, so `named` stays null.
    if (!typeName.empty()) {
        named = ComponentTypes::Get().ByName(typeName);
        if (!named) {
            context_.Error(path + ".component", "unknown component type \"" + typeName + "\"");
            return nullptr;
        }
    }
    bool namedButWrongType = false;
    for (auto& c : go->components()) {
        const Component& comp = *c;
        // A named type must be the component's exact class; a class derived from it is skipped.
        if (named && std::type_index(typeid(comp)) != named->type) continue;
        // The accepts callback is a dynamic_cast in Read, so a component derived from the field's
        // type fits too.
        if (accepts(c.get())) return c.get();
        // Only a component the path named can be "the wrong type"; without a name, none fit.
        if (named) namedButWrongType = true;
    }
    // The flag is set only when a type was named, so `named` is not null in this branch.
    if (namedButWrongType)
        context_.Error(path, "the " + named->name + " component on \"" + objectPath + "\" is not a " +
                                 TypeLabel(fieldType));
    else
        context_.Error(path, "object \"" + objectPath + "\" has no " +
                                 (named ? named->name : TypeLabel(fieldType)) + " component");
    return nullptr;
}

}  // namespace vr
