#pragma once
// The shop's picture skins ("skin_*" sprites): small vector pictures filling the image rect, so the
// catalogue needs no texture files. The image colour tints them (white shows them as drawn).
#include <string>

#include "platform/core/math.h"
#include "platform/ui/rect_transform.h"

struct ImDrawList;

namespace vr::app {

// Paints the picture named `name` into `rect`; false if no picture has that name.
bool PaintSkinPicture(ImDrawList* dl, const std::string& name, Rect rect, Color tint);

}  // namespace vr::app
