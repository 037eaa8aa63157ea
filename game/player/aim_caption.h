#pragma once
// Names what the guard aims at, beside the crosshair: a tool on the table with its pick key, or,
// with a tool in hand and a customer ready in front, the use key. The one table of tool names.
#include <string>
#include <string_view>
#include <vector>

#include "game/shared/features.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace vr::game {

class PlayerDetection;

class AimCaption : public Component {
public:
    // Written each frame; the Text on this object unless authored.
    Ref<Text> caption;
    // Hints the words must not cover (the tool arrows' bubbles). When they would, the caption
    // stands on the other side of the crosshair, mirrored, or else over or under it, whichever is
    // clear first.
    std::vector<Ref<GameObject>> keepClearOf;

    // The name a player reads for a kind of tool; empty for `none`.
    static std::string_view ToolName(Features f);
    // The caption for the detector as it stands; empty when nothing is aimed at. `keys`: name the
    // keys (false on touch screens, where the buttons are tapped).
    static std::string CaptionFor(const PlayerDetection& detection, bool keys = true);

    void Awake() override;
    void Update() override;

    enum class Spot { Own, Mirrored, Above, Below };
    struct Placement {
        Vec2 pivot{0, 0};
        Vec2 position{0, 0};
        TextAlign align = TextAlign::Left;
    };
    // Where the words would stand on screen with the box placed `at`, worked out from the box as
    // last laid out. Their width is estimated from the number of letters.
    static Rect WordsAt(const RectTransform& rect, const Text& text, const Placement& at);
    // The authored placement, or the one for another spot derived from it.
    Placement PlacementFor(Spot spot) const;
    Spot spot() const { return spot_; }

    template <class V>
    static void Fields(V& v, AimCaption& c) {
        v("caption", c.caption);
        v("keepClearOf", c.keepClearOf);
    }

private:
    void KeepClear();
    bool Covers(const Rect& words) const;
    Placement home_;
    bool homeKept_ = false;
    Spot spot_ = Spot::Own;
};

}  // namespace vr::game
