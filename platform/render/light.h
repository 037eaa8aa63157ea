#pragma once
// Lights and the scene's look: one sun (a directional light), point lights, ambient, fog and sky.
#include <array>

#include "platform/core/component.h"
#include "platform/core/enum_names.h"
#include "platform/core/math.h"

namespace vr {

enum class LightType { Directional, Point };
template <>
struct EnumNames<LightType> {
    static constexpr std::array<std::string_view, 2> names{"Directional", "Point"};
};

class Light : public Component {
public:
    LightType type = LightType::Point;
    Color color = Color::White();
    float intensity = 1;
    float range = 8;  // point lights fade out to nothing at this distance

    template <class V>
    static void Fields(V& v, Light& l) {
        // Not "type": content uses that key for the component's own type name.
        v("lightType", l.type);
        v("color", l.color);
        v("intensity", l.intensity);
        v("range", l.range);
    }
};

// One per scene: ambient light, distance fog and the sky gradient behind everything.
class RenderSettings : public Component {
public:
    Color ambient{0.25f, 0.22f, 0.35f, 1};
    Color fogColor{0.08f, 0.06f, 0.16f, 1};
    float fogStart = 20;
    float fogEnd = 90;
    Color skyTop{0.02f, 0.02f, 0.08f, 1};
    Color skyHorizon{0.25f, 0.1f, 0.3f, 1};

    static RenderSettings* Current();
    void OnEnable() override;
    void OnDisable() override;

    template <class V>
    static void Fields(V& v, RenderSettings& r) {
        v("ambient", r.ambient);
        v("fogColor", r.fogColor);
        v("fogStart", r.fogStart);
        v("fogEnd", r.fogEnd);
        v("skyTop", r.skyTop);
        v("skyHorizon", r.skyHorizon);
    }
};

// Draws a coloured rim around its object's shapes (and its children's) while enabled.
class Outline : public Component {
public:
    Color outlineColor{1, 0.85f, 0.2f, 1};
    float outlineWidth = 0.02f;  // metres the rim stands out

    template <class V>
    static void Fields(V& v, Outline& o) {
        v("outlineColor", o.outlineColor);
        v("outlineWidth", o.outlineWidth);
    }
};

}  // namespace vr
