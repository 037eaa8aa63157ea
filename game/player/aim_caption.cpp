#include "game/player/aim_caption.h"

#include <algorithm>

#include "game/player/item.h"
#include "game/player/player_detection.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/input/key_binding.h"

namespace vr::game {
namespace {

// The key bound to a context button, as its badge shows it ("E"); empty when it has none.
std::string KeyLabelOf(const Ref<GameObject>& button) {
    KeyBinding* binding = button ? button->GetComponent<KeyBinding>() : nullptr;
    return binding ? binding->KeyLabel() : std::string();
}

bool Shown(const Ref<GameObject>& button) {
    return button && button->activeSelf();
}

// Bold glyphs of the HUD's font average about this much of the font size across.
constexpr float kLetterWidth = 0.5f;

size_t Letters(const std::string& text) {
    size_t n = 0;
    for (unsigned char c : text) n += (c & 0xC0) != 0x80;  // UTF-8: count the first byte of each
    return n;
}

TextAlign Mirror(TextAlign a) {
    return a == TextAlign::Left ? TextAlign::Right : a == TextAlign::Right ? TextAlign::Left : a;
}

}  // namespace

std::string_view AimCaption::ToolName(Features f) {
    switch (f) {
        case Features::Scanner:
            return "Body scanner";
        case Features::XrayScanner:
            return "X-ray scanner";
        case Features::Headphone:
            return "Headphones";
        case Features::Facelock:
            return "Face lock";
        case Features::HorseMask:
            return "Horse mask";
        case Features::DrunkMeter:
            return "Drunk meter";
        case Features::FeverChecker:
            return "Fever checker";
        case Features::Helmet:
            return "Helmet";
        case Features::BoxingGlove:
            return "Boxing glove";
        case Features::Knucle:
            return "Knuckle duster";
        case Features::BaseballBat:
            return "Baseball bat";
        case Features::BaseBall:
            return "Baseball";
        case Features::Razor:
            return "Razor";
        case Features::HaireMachine:
            return "Trimmer";
        case Features::JetBag:
            return "Rocket bag";
        case Features::ApprovalStamp:
            return "Approval stamp";
        case Features::RejectionStamp:
            return "Rejection stamp";
        case Features::none:
            break;
    }
    return {};
}

std::string AimCaption::CaptionFor(const PlayerDetection& d, bool keys) {
    if (d.isUsingItem) return {};
    // In hand: only a ready customer makes the use key mean something (the use button says so).
    if (d.isPickingItem) {
        if (!d.lastPickedItem || !d.customerInFront || !Shown(d.ItemUseBtn)) return {};
        std::string name(ToolName(d.lastPickedItem->features));
        std::string key = KeyLabelOf(d.ItemUseBtn);
        if (!keys || key.empty()) return "use " + name;
        return "[" + key + "] use " + name;
    }
    if (!d.isDetecting || !d.ItemPiked || !Shown(d.ItemPikBtn)) return {};
    Item* item = d.ItemPiked->GetComponent<Item>();
    if (!item) return {};
    std::string name(ToolName(item->features));
    std::string key = KeyLabelOf(d.ItemPikBtn);
    if (!keys || key.empty()) return name;
    return name + "  [" + key + "] pick";
}

void AimCaption::Awake() {
    if (!caption) caption = Ref<Text>(GetComponent<Text>());
}

AimCaption::Placement AimCaption::PlacementFor(Spot spot) const {
    Placement p = home_;
    if (spot == Spot::Mirrored) {
        p.pivot.x = 1 - p.pivot.x;
        p.position.x = -p.position.x;
        p.align = Mirror(p.align);
    } else if (spot == Spot::Above || spot == Spot::Below) {
        // Centred over or under the crosshair, as far from it as the authored place is beside it.
        const float gap = std::abs(home_.position.x);
        p.pivot = {0.5f, spot == Spot::Above ? 1.0f : 0.0f};
        p.position = {0.0f, home_.position.y + (spot == Spot::Above ? -gap : gap)};
        p.align = TextAlign::Center;
    }
    return p;
}

Rect AimCaption::WordsAt(const RectTransform& rect, const Text& text, const Placement& at) {
    // The anchor on screen, from the box as last laid out and the placement it was laid out with.
    const Rect& box = rect.screenRect();
    const Vec2 s = rect.pixelScale(), size = box.size();
    const Vec2 anchor = box.min + rect.pivot * size - rect.anchoredPosition * s;
    const Vec2 min = anchor + at.position * s - at.pivot * size;
    const float words =
        std::min(size.x, kLetterWidth * text.fontSize * s.x * static_cast<float>(Letters(text.text)));
    float from = min.x;
    if (at.align == TextAlign::Right) from = min.x + size.x - words;
    if (at.align == TextAlign::Center) from = min.x + (size.x - words) * 0.5f;
    return Rect{{from, min.y}, {from + words, min.y + size.y}};
}

bool AimCaption::Covers(const Rect& words) const {
    for (const Ref<GameObject>& other : keepClearOf) {
        if (!other || !other->activeInHierarchy()) continue;
        auto* r = other->GetComponent<RectTransform>();
        if (r && r->laidOut() && words.Overlaps(r->screenRect())) return true;
    }
    return false;
}

void AimCaption::KeepClear() {
    auto* rect = GetComponent<RectTransform>();
    if (!rect || !caption) return;
    if (!homeKept_) {
        home_ = {rect->pivot, rect->anchoredPosition, caption->align};
        homeKept_ = true;
    }
    Spot want = Spot::Own;  // an empty caption goes back to its own place for the next one
    if (!caption->text.empty() && rect->laidOut()) {
        // Its own place whenever that is clear, else the first clear one; where all are covered it
        // stays put rather than hop about.
        want = spot_;
        for (Spot s : {Spot::Own, Spot::Mirrored, Spot::Above, Spot::Below}) {
            if (!Covers(WordsAt(*rect, *caption, PlacementFor(s)))) {
                want = s;
                break;
            }
        }
    }
    if (want == spot_) return;
    spot_ = want;
    const Placement p = PlacementFor(want);
    rect->pivot = p.pivot;
    rect->anchoredPosition = p.position;
    caption->align = p.align;
}

void AimCaption::Update() {
    if (!caption) return;
    const InputState* in = InputSystem::StateOf(world());
    std::string text = PlayerDetection::instance
                           ? CaptionFor(*PlayerDetection::instance, !in || !in->touchSeen)
                           : std::string();
    if (text != caption->text) caption->SetText(text);
    KeepClear();
}

}  // namespace vr::game
