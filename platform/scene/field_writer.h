/*
 * Walks a value by its type at compile time and builds the matching JSON. The caller passes a
 * FieldWriter to a type's Fields function, which calls it once per field, and then takes result().
 * Write picks the form for each value and calls itself for vector elements and nested structs.
 */
#pragma once
// Turns a type's authored fields back into JSON (the developer overlay shows them; tests round-trip).
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>

#include "platform/core/enum_names.h"
#include "platform/core/event.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace vr {

using Json = nlohmann::json;

// Needed ahead of the class because the concept below refers to it.
class FieldWriter;

template <class T>
concept WritableStruct = std::is_class_v<T> && requires(FieldWriter& w, T& t) {
    T::Fields(w, t);
};

class FieldWriter {
public:
    // References are written as paths relative to `root` when it is given (template content),
    // else as full scene paths.
    explicit FieldWriter(const GameObject* root = nullptr) : root_(root) {}

    // Has the same call shape as FieldReader, so one templated Fields function can serve both. A
    // name visited twice keeps the last value.
    template <class T>
    void operator()(const char* name, T& field) {
        result_[name] = Write(field);
    }

    const Json& result() const { return result_; }
    Json& result() { return result_; }

    template <class T>
    Json Write(const T& value) const;

    // Path of an object as content writes it ("." for the root itself).
    std::string PathOf(const GameObject* go) const;

private:
    Json WriteValue(bool v) const { return v; }
    Json WriteValue(int v) const { return v; }
    // JSON numbers are stored as double, so 0.1f comes out as 0.10000000149011612.
    Json WriteValue(float v) const { return v; }
    Json WriteValue(double v) const { return v; }
    Json WriteValue(const std::string& v) const { return v; }
    Json WriteValue(const Vec2& v) const { return Json::array({v.x, v.y}); }
    Json WriteValue(const Vec3& v) const { return Json::array({v.x, v.y, v.z}); }
    Json WriteValue(const Vec4& v) const { return Json::array({v.x, v.y, v.z, v.w}); }
    Json WriteValue(const Quat& q) const;
    // Always four numbers, even if the colour was authored as a hex string; the reader takes both.
    Json WriteValue(const Color& c) const { return Json::array({c.r, c.g, c.b, c.a}); }
    Json WriteValue(const Ref<GameObject>& r) const;
    Json WriteValue(const Event& e) const;
    Json WriteComponentRef(const Component* c) const;

    // Not owned, and must outlive the writer. Null selects full scene paths.
    const GameObject* root_;
    // Starts as an object so that a type without fields gives {} and not null.
    Json result_ = Json::object();
};

// Named apart from the reader's IsRef, so one source file can include both headers.
template <class T>
struct WriterIsRef : std::false_type {};
template <class T>
struct WriterIsRef<Ref<T>> : std::true_type {};

template <class T>
struct WriterIsVector : std::false_type {};
template <class T, class A>
struct WriterIsVector<std::vector<T, A>> : std::true_type {};

template <class T>
Json FieldWriter::Write(const T& value) const {
    if constexpr (std::is_enum_v<T>) {
        static_assert(NamedEnum<T>, "enums in content need an EnumNames<E> specialisation");
        const auto& names = EnumNames<T>::names;
        // A negative value turns into a huge size_t, fails the test below and is written as a
        // number.
        auto i = static_cast<size_t>(value);
        if (i < names.size()) return std::string(names[i]);
        return static_cast<long long>(value);
    } else if constexpr (WriterIsRef<T>::value && !std::is_same_v<T, Ref<GameObject>>) {
        return WriteComponentRef(value.Get());
    } else if constexpr (WriterIsVector<T>::value) {
        Json out = Json::array();
        for (const auto& e : value) {
            // Binding to value_type makes Write deduce the real element type, even for
            // vector<bool>, whose iterators may yield a proxy.
            const typename T::value_type& element = e;
            out.push_back(Write(element));
        }
        return out;
    } else if constexpr (WritableStruct<T>) {
        // The root is passed on so that references inside nested structs use the same base path.
        FieldWriter nested(root_);
        T::Fields(nested, const_cast<T&>(value));  // Fields takes T&; writing does not modify it
        return nested.result_;
    } else {
        return WriteValue(value);
    }
}

}  // namespace vr
