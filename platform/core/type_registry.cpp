/*
 * Keeps one process-wide table of component types, owned by name and also indexed by C++ type
 * through plain pointers into the same entries.
 */
#include "platform/core/type_registry.h"

namespace vr {

ComponentTypes& ComponentTypes::Get() {
    static ComponentTypes types;
    return types;
}

ComponentType& ComponentTypes::Add(const std::string& name, std::type_index type) {
    auto& slot = byName_[name];
    // Adding a name again refills its existing entry, so pointers handed out earlier stay valid.
    if (!slot) slot = std::make_unique<ComponentType>();
    slot->name = name;
    slot->type = type;
    byType_[type] = slot.get();
    return *slot;
}

const ComponentType* ComponentTypes::ByName(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentTypes::ByType(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

}  // namespace vr
