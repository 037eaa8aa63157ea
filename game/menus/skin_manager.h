#pragma once
// The picture-skin shop: browses the catalogue, sells the skin on show for coins and remembers
// which skins are owned (one key per skin id) and which one is selected (by catalogue position).
#include <string>
#include <vector>

#include "game/menus/skin_data.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace vr::game {

class SkinManager : public Component {
public:
    static inline Ref<SkinManager> instance;

    static constexpr const char* SelectedSkinKey = "SelectedSkin";
    static constexpr const char* OwnedSkinsKey = "OwnedSkins";

    Ref<Image> skinDisplay;
    Ref<Text> priceText;
    Ref<Button> buyButton;
    Ref<Button> selectButton;
    Ref<Button> leftButton;
    Ref<Button> rightButton;
    std::vector<Ref<SkinData>> skins;

    // Beyond the browsing itself: the balance shown on the shop, a mark on the skin in use, and
    // the screen the close button hides. All may be absent.
    Ref<Text> coinText;
    Ref<GameObject> selectedMark;
    Ref<GameObject> shopRoot;

    // "OwnedSkins3" for skin id 3.
    static std::string OwnedKey(int skinID);

    void Awake() override;
    void Start() override;

    void NextSkin();
    void PreviousSkin();
    void BuySkin();
    void SelectSkin();
    // Hides the shop and hands back to the main menu with fresh coin texts.
    void CloseShop();

    int CurrentSkinIndex() const { return currentSkinIndex; }
    // The skin on show; null for an empty catalogue.
    SkinData* CurrentSkin() const;

    template <class V>
    static void Fields(V& v, SkinManager& c) {
        v("skinDisplay", c.skinDisplay);
        v("priceText", c.priceText);
        v("buyButton", c.buyButton);
        v("selectButton", c.selectButton);
        v("leftButton", c.leftButton);
        v("rightButton", c.rightButton);
        v("skins", c.skins);
        v("coinText", c.coinText);
        v("selectedMark", c.selectedMark);
        v("shopRoot", c.shopRoot);
    }
    template <class M>
    static void Methods(M& m) {
        m("NextSkin", &SkinManager::NextSkin);
        m("PreviousSkin", &SkinManager::PreviousSkin);
        m("BuySkin", &SkinManager::BuySkin);
        m("SelectSkin", &SkinManager::SelectSkin);
        m("CloseShop", &SkinManager::CloseShop);
    }

private:
    friend class SkinShopScreen;  // refreshes the screen each time the shop opens
    void LoadSkinData();
    void UpdateSkinUI();
    void ShowSelectedMark();

    int currentSkinIndex = 0;
};

}  // namespace vr::game
