#pragma once
// Registers a component type by name so content can create it, bind its fields and call its operations.
//
//   struct Door : Component {
//       float speed = 1;
//       void Open();
//       template <class V> static void Fields(V& v, Door& c) { v("speed", c.speed); }
//       template <class M> static void Methods(M& m) { m("Open", &Door::Open); }
//   };
//   RegisterComponent<Door>("Door");
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>

#include "platform/core/component.h"
#include "platform/core/type_registry.h"
#include "platform/scene/field_reader.h"
#include "platform/scene/field_writer.h"

namespace vr {

// Handed to T::Methods: collects zero-argument and one-text-argument operations.
template <class T>
class MethodCollector {
public:
    explicit MethodCollector(ComponentType& type) : type_(type) {}

    template <class C, class R>
    void operator()(const char* name, R (C::*fn)()) {
        static_assert(std::is_base_of_v<C, T>);
        type_.methods[name] = [fn](Component& c) { (static_cast<T&>(c).*fn)(); };
    }
    template <class C, class R>
    void operator()(const char* name, R (C::*fn)() const) {
        static_assert(std::is_base_of_v<C, T>);
        type_.methods[name] = [fn](Component& c) { (static_cast<T&>(c).*fn)(); };
    }
    template <class C, class R>
    void operator()(const char* name, R (C::*fn)(const std::string&)) {
        static_assert(std::is_base_of_v<C, T>);
        type_.methodsWithArg[name] = [fn](Component& c, const std::string& a) {
            (static_cast<T&>(c).*fn)(a);
        };
    }
    template <class C, class R>
    void operator()(const char* name, R (C::*fn)(std::string)) {
        static_assert(std::is_base_of_v<C, T>);
        type_.methodsWithArg[name] = [fn](Component& c, const std::string& a) {
            (static_cast<T&>(c).*fn)(a);
        };
    }

private:
    ComponentType& type_;
};

template <class T>
void RegisterComponent(const std::string& name) {
    static_assert(std::is_base_of_v<Component, T>, "only components can be registered");
    static_assert(std::is_default_constructible_v<T>, "content creates components with no arguments");
    ComponentType& type = ComponentTypes::Get().Add(name, std::type_index(typeid(T)));
    type.create = [] { return std::unique_ptr<Component>(Component::Make<T>()); };
    // Registering again replaces everything, so a second call is harmless.
    type.methods.clear();
    type.methodsWithArg.clear();
    if constexpr (requires(MethodCollector<T> & m) { T::Methods(m); }) {
        MethodCollector<T> collector(type);
        T::Methods(collector);
    }
    if constexpr (requires(FieldReader & r, T & c) { T::Fields(r, c); }) {
        type.read = [](Component& c, FieldReader& r) { T::Fields(r, static_cast<T&>(c)); };
    } else {
        type.read = [](Component&, FieldReader&) {};
    }
    if constexpr (requires(FieldWriter & w, T & c) { T::Fields(w, c); }) {
        type.write = [](Component& c, FieldWriter& w) { T::Fields(w, static_cast<T&>(c)); };
    } else {
        type.write = [](Component&, FieldWriter&) {};
    }
}

}  // namespace vr
