#pragma once
// Names what the guard aims at, beside the crosshair: a tool on the table with its pick key, or,
// with a tool in hand and a customer ready in front, the use key. The one table of tool names.
#include <string>
#include <string_view>

#include "game/shared/features.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/text.h"

namespace vr::game {

class PlayerDetection;

class AimCaption : public Component {
public:
    // Written each frame; the Text on this object unless authored.
    Ref<Text> caption;

    // The name a player reads for a kind of tool; empty for `none`.
    static std::string_view ToolName(Features f);
    // The caption for the detector as it stands; empty when nothing is aimed at. `keys`: name the
    // keys (false on touch screens, where the buttons are tapped).
    static std::string CaptionFor(const PlayerDetection& detection, bool keys = true);

    void Awake() override;
    void Update() override;

    template <class V>
    static void Fields(V& v, AimCaption& c) {
        v("caption", c.caption);
    }
};

}  // namespace vr::game
