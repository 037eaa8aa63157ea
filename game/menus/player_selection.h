#pragma once
// The hands-selection screen of the main menu: steps through the first-person hand models, stores
// the pick under "PlayerHand" and starts the game through the menu controller. Every hand is free,
// so each opening marks all of them owned. Also offers a one-off show of every model and a
// free-coins action that asks for an interstitial.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/services/ad_service.h"

namespace vr::game {

class PlayerSelection : public Component {
public:
    static inline Ref<PlayerSelection> instance;

    static constexpr int kFreeCoins = 200;
    static constexpr float kShowSkinTime = 0.7f;

    void OnEnable() override;
    void Start() override;

    void StartSelection();
    void CharacterStatus();
    void NextCharacter();
    void PeriviousCharacter();
    void SelectCharacter(int index);
    void ShowCharacter_ForButton(int index);
    void SelectBtn();
    void Back();
    void ShowSkins();
    void show_coins();
    void GetFreeCoins();

    int SelectedIndex() const { return selectedIndex; }
    int ModelCount() const { return static_cast<int>(Models.size()); }

    template <class V>
    static void Fields(V& v, PlayerSelection& c) {
        v("Models", c.Models);
        v("lockedSprite", c.lockedSprite);
        v("buyButton", c.buyButton);
        v("videoButton", c.videoButton);
        v("selectButton", c.selectButton);
        v("handsModelsParent", c.handsModelsParent);
    }
    template <class M>
    static void Methods(M& m) {
        using C = PlayerSelection;
        m("StartSelection", &C::StartSelection);
        m("CharacterStatus", &C::CharacterStatus);
        m("NextCharacter", &C::NextCharacter);
        m("PeriviousCharacter", &C::PeriviousCharacter);
        // Buttons pass their argument as text.
        m("SelectCharacter", &C::SelectCharacterText);
        m("ShowCharacter_ForButton", &C::ShowCharacterText);
        m("SelectBtn", &C::SelectBtn);
        m("Back", &C::Back);
        m("ShowSkins", &C::ShowSkins);
        m("show_coins", &C::show_coins);
        m("GetFreeCoins", &C::GetFreeCoins);
    }

private:
    void SelectCharacterText(const std::string& index);
    void ShowCharacterText(const std::string& index);
    void Show(int index);
    void LockCharacter(int index);
    void EnableParticles(int index);
    void Applymaterials(int index) { EnableParticles(index); }
    void NextSkin();
    void FindMediation();
    bool InRange(int index) const { return index >= 0 && index < ModelCount(); }

    Ref<AdService> mediation;
    std::vector<Ref<GameObject>> Models;
    Ref<GameObject> lockedSprite;
    Ref<GameObject> buyButton;
    Ref<GameObject> videoButton;
    Ref<GameObject> selectButton;
    Ref<GameObject> handsModelsParent;
    int selectedIndex = 0;
    int curCat = 0;
};

}  // namespace vr::game
