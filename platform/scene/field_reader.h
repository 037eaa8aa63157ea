#pragma once
// Binds a JSON object to a type's authored fields: T::Fields(reader, value) visits each field.
// Errors are reported to the context and reading goes on, so one pass can list every problem.
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/enum_names.h"
#include "platform/core/event.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace vr {

using Json = nlohmann::json;

// What the reader needs from whoever is loading: path look-ups and a place for errors.
class ReadContext {
public:
    virtual ~ReadContext() = default;
    // Object at a content path ("Street/WaitingArea"), or nullptr.
    virtual GameObject* ResolvePath(const std::string& path) = 0;
    // `field` is the dotted field path inside the component ("spots[2].target").
    virtual void Error(const std::string& field, const std::string& message) = 0;
};

class FieldReader;

template <class T>
concept ReadableStruct = std::is_class_v<T> && requires(FieldReader& r, T& t) {
    T::Fields(r, t);
};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};

// "a string", "an array", ... for "expected X, got Y" messages.
std::string JsonKind(const Json& j);

class FieldReader {
public:
    FieldReader(const Json& object, ReadContext& context, std::string prefix = "");

    template <class T>
    void operator()(const char* name, T& field) {
        visited_.emplace_back(name);
        auto it = object_.find(name);
        if (it == object_.end()) return;  // absent: keep the C++ default
        Read(*it, field, prefix_ + name);
    }

    // Keys present in the JSON that no visit asked for, apart from `ignore`.
    std::vector<std::string> UnvisitedKeys(std::initializer_list<std::string_view> ignore = {}) const;
    // Reports every unvisited key as an unknown field.
    void ReportUnknown(std::initializer_list<std::string_view> ignore = {});

    ReadContext& context() { return context_; }

    // One value of any supported type; `path` names it in errors.
    template <class T>
    void Read(const Json& j, T& out, const std::string& path);

private:
    void ReadValue(const Json& j, bool& out, const std::string& path);
    void ReadValue(const Json& j, int& out, const std::string& path);
    void ReadValue(const Json& j, float& out, const std::string& path);
    void ReadValue(const Json& j, double& out, const std::string& path);
    void ReadValue(const Json& j, std::string& out, const std::string& path);
    void ReadValue(const Json& j, Vec2& out, const std::string& path);
    void ReadValue(const Json& j, Vec3& out, const std::string& path);
    void ReadValue(const Json& j, Vec4& out, const std::string& path);
    void ReadValue(const Json& j, Quat& out, const std::string& path);
    void ReadValue(const Json& j, Color& out, const std::string& path);
    void ReadValue(const Json& j, Ref<GameObject>& out, const std::string& path);
    void ReadValue(const Json& j, Event& out, const std::string& path);

    // Enum helpers: index from a name or integer, or -1 after reporting.
    int EnumIndex(const Json& j, const std::string_view* names, size_t count, const std::string& path);
    // Component of an exact registered type (or any, when typeName is empty) at a path; reports and
    // returns nullptr when missing. `accepts` says whether a candidate is of the field's type.
    Component* ResolveComponent(const Json& j, const std::string& path, bool (*accepts)(Component*),
                                std::type_index fieldType);

    const Json& object_;
    ReadContext& context_;
    std::string prefix_;
    // A component reads a dozen fields or so: a short list, searched end to end, costs less than
    // a tree node per field.
    std::vector<std::string> visited_;
};

template <class T>
void FieldReader::Read(const Json& j, T& out, const std::string& path) {
    if constexpr (std::is_enum_v<T>) {
        static_assert(NamedEnum<T>, "enums in content need an EnumNames<E> specialisation");
        const auto& names = EnumNames<T>::names;
        int i = EnumIndex(j, names.data(), names.size(), path);
        if (i >= 0) out = static_cast<T>(i);
    } else if constexpr (IsRef<T>::value && !std::is_same_v<T, Ref<GameObject>>) {
        using Target = typename IsRef<T>::Target;
        static_assert(std::is_base_of_v<Component, Target>,
                      "Ref fields point at a GameObject or a Component");
        if (j.is_null()) {
            out = nullptr;
            return;
        }
        Component* c = ResolveComponent(
            j, path, [](Component* candidate) { return dynamic_cast<Target*>(candidate) != nullptr; },
            typeid(Target));
        if (c) out = Ref<Target>(dynamic_cast<Target*>(c));
    } else if constexpr (IsVector<T>::value) {
        if (!j.is_array()) {
            context_.Error(path, "expected an array, got " + JsonKind(j));
            return;
        }
        T values;
        for (size_t i = 0; i < j.size(); ++i) {
            typename IsVector<T>::Element e{};
            Read(j[i], e, path + "[" + std::to_string(i) + "]");
            values.push_back(std::move(e));
        }
        out = std::move(values);
    } else if constexpr (ReadableStruct<T>) {
        if (!j.is_object()) {
            context_.Error(path, "expected an object, got " + JsonKind(j));
            return;
        }
        FieldReader nested(j, context_, path + ".");
        T::Fields(nested, out);
        nested.ReportUnknown();
    } else {
        ReadValue(j, out, path);
    }
}

}  // namespace vr
