/*
 * Keeps a non-owning global pointer to the settings component enabled last.
 */
#include "platform/render/light.h"

namespace vr {

namespace {
RenderSettings* g_settings = nullptr;
}

RenderSettings* RenderSettings::Current() {
    return g_settings;
}
void RenderSettings::OnEnable() {
    g_settings = this;
}
void RenderSettings::OnDisable() {
    // Disabling an older instance must not unregister its successor.
    if (g_settings == this) g_settings = nullptr;
}

}  // namespace vr
