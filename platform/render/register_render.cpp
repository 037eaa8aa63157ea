/*
 * Ties the render component types to names in the component registry, so code that finds them
 * through it needs this call first. Each string spells its type's name exactly.
 */
#include "platform/render/register_render.h"

#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/scene/component_registry.h"

namespace vr {

void RegisterRenderComponents() {
    RegisterComponent<MeshRenderer>("MeshRenderer");
    RegisterComponent<Camera>("Camera");
    RegisterComponent<Light>("Light");
    RegisterComponent<RenderSettings>("RenderSettings");
    RegisterComponent<Outline>("Outline");
    RegisterComponent<ParticleSystem>("ParticleSystem");
}

}  // namespace vr
