#pragma once
// Component types by name: how to create one, its named operations, and how to read/write its fields.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

namespace vr {

class Component;
class FieldReader;
class FieldWriter;

struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::unordered_map<std::string, std::function<void(Component&)>> methods;
    // Operations that take one text argument (animation events and buttons may pass one).
    std::unordered_map<std::string, std::function<void(Component&, const std::string&)>> methodsWithArg;
    std::function<void(Component&, FieldReader&)> read;
    std::function<void(Component&, FieldWriter&)> write;
};

class ComponentTypes {
public:
    static ComponentTypes& Get();
    ComponentType& Add(const std::string& name, std::type_index type);
    const ComponentType* ByName(const std::string& name) const;
    const ComponentType* ByType(std::type_index type) const;
    const std::map<std::string, std::unique_ptr<ComponentType>>& All() const { return byName_; }

private:
    std::map<std::string, std::unique_ptr<ComponentType>> byName_;
    std::unordered_map<std::type_index, ComponentType*> byType_;
};

}  // namespace vr
