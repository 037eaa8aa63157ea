#include "game/player/aim_caption.h"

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

void AimCaption::Update() {
    if (!caption) return;
    const InputState* in = InputSystem::StateOf(world());
    std::string text = PlayerDetection::instance
                           ? CaptionFor(*PlayerDetection::instance, !in || !in->touchSeen)
                           : std::string();
    if (text != caption->text) caption->SetText(text);
}

}  // namespace vr::game
