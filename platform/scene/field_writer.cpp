/*
 * Writes object and component references, rotations and events in the form FieldReader accepts.
 * References go through PathOf, so the root given to the writer decides whether paths are relative
 * or full.
 */
#include "platform/scene/field_writer.h"

#include <cmath>

#include "platform/core/component.h"
#include "platform/core/type_registry.h"

namespace vr {

std::string FieldWriter::PathOf(const GameObject* go) const {
    if (!root_) return go->Path();
    if (go == root_) return ".";
    std::string p = go->name;
    // Climbs from the object and puts each parent's name in front until it meets the root, whose
    // own name is left out. With root "Tool", a "Grip" inside "Model" gives "Model/Grip".
    for (const Transform* t = go->transform().parent(); t; t = t->parent()) {
        if (t->gameObject() == root_) return p;
        p = t->gameObject()->name + "/" + p;
    }
    return go->Path();  // outside the template: the best we can say is its scene path
}

Json FieldWriter::WriteValue(const Quat& q) const {
    Vec3 e = ToEuler(q);
    // Trim float noise for the overlay; rounding may land on 360, which is 0.
    auto tidy = [](float a) {
        // Keeps three decimals: 359.9999 rounds to 360 and is then written as 0.
        float r = std::round(a * 1000.0f) / 1000.0f;
        return r >= 360.0f ? r - 360.0f : r;
    };
    return Json::array({tidy(e.x), tidy(e.y), tidy(e.z)});
}

Json FieldWriter::WriteValue(const Ref<GameObject>& r) const {
    if (!r) return nullptr;
    return PathOf(r.Get());
}

Json FieldWriter::WriteComponentRef(const Component* c) const {
    if (!c) return nullptr;
    const std::string path = PathOf(c->gameObject());
    const ComponentType* t = ComponentTypes::Get().ByType(std::type_index(typeid(*c)));
    // An unregistered type has no name to write, so only the path is given.
    if (!t) return path;
    return Json{{"path", path}, {"component", t->name}};
}

Json FieldWriter::WriteValue(const Event& e) const {
    Json out = Json::array();
    for (const EventBinding& b : e.persistent) {
        Json one{{"target", b.target ? Json(PathOf(b.target.Get())) : Json(nullptr)}, {"method", b.method}};
        if (!b.argument.empty()) one["arg"] = b.argument;
        out.push_back(std::move(one));
    }
    return out;
}

}  // namespace vr
