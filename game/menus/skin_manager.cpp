/*
 * Runs the shop around one index, currentSkinIndex, which the arrows move and the buy and select
 * actions work on. Start copies ownership from PlayerPrefs into the catalogue entries, and
 * UpdateSkinUI then draws from those copies. Buying and selecting write to PlayerPrefs and save at
 * once, so SkinPrint can read the same keys later. The index on show and the stored selection
 * differ while the player browses.
 */
#include "game/menus/skin_manager.h"

#include "game/menus/main_menu_controller.h"
#include "game/state/static_player_prefs.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/prefs/player_prefs.h"

namespace vr::game {

namespace {

void ShowObject(const Ref<Button>& button, bool on) {
    if (button) button->gameObject()->SetActive(on);
}

}  // namespace

std::string SkinManager::OwnedKey(int skinID) {
    return OwnedSkinsKey + std::to_string(skinID);
}

void SkinManager::Awake() {
    // One shop per scene: a second copy removes itself.
    if (instance) {
        world().Destroy(gameObject());
        return;
    }
    instance = Self<SkinManager>();
}

void SkinManager::Start() {
    LoadSkinData();
    UpdateSkinUI();
}

// Also null when the catalogue slot itself holds no skin, so callers check the result even for a
// valid index.
SkinData* SkinManager::CurrentSkin() const {
    if (currentSkinIndex < 0 || currentSkinIndex >= static_cast<int>(skins.size())) return nullptr;
    return skins[currentSkinIndex].Get();
}

void SkinManager::LoadSkinData() {
    currentSkinIndex = PlayerPrefs::GetInt(SelectedSkinKey, 0);
    const int count = static_cast<int>(skins.size());
    // A catalogue that shrank since the selection was stored must not crash the shop.
    if (count > 0 && (currentSkinIndex < 0 || currentSkinIndex >= count)) {
        Log::Warning("Stored SelectedSkin {0} is outside the catalogue of {1} skins; showing the first",
                     currentSkinIndex, count);
        // Only the index on show is corrected; the stored value stays. With 9 stored and 5 skins,
        // the shop opens on skin 0 without the selected mark until the player selects again.
        currentSkinIndex = 0;
    }
    for (const Ref<SkinData>& skin : skins)
        if (skin) skin->isOwned = PlayerPrefs::GetInt(OwnedKey(skin->skinID), 0) == 1;
}

void SkinManager::UpdateSkinUI() {
    // Comes before the early returns, so the balance is refreshed even with an empty catalogue.
    if (coinText) coinText->SetText(std::to_string(StaticPlayerPrefs::PlayerCurrency()));
    if (skins.empty()) return;
    SkinData* skin = CurrentSkin();
    if (!skin) return;
    if (skinDisplay) skinDisplay->SetSprite(skin->skinSprite);
    if (priceText) priceText->SetText(skin->isOwned ? "Owned" : std::to_string(skin->price));
    ShowObject(buyButton, !skin->isOwned);
    ShowObject(selectButton, skin->isOwned);
    ShowSelectedMark();
}

void SkinManager::ShowSelectedMark() {
    if (!selectedMark) return;
    SkinData* skin = CurrentSkin();
    // The key reads 0 when nothing was ever selected, so ownership is checked too; otherwise the
    // first skin would look selected on a fresh install.
    const bool inUse = skin && skin->isOwned && PlayerPrefs::GetInt(SelectedSkinKey, 0) == currentSkinIndex;
    selectedMark->SetActive(inUse);
}

void SkinManager::NextSkin() {
    // The size is cast before subtracting: an empty catalogue gives -1 and the test fails, where
    // an unsigned size would wrap to a huge number.
    if (currentSkinIndex < static_cast<int>(skins.size()) - 1) {
        ++currentSkinIndex;
        UpdateSkinUI();
    }
}

void SkinManager::PreviousSkin() {
    if (currentSkinIndex > 0) {
        --currentSkinIndex;
        UpdateSkinUI();
    }
}

void SkinManager::BuySkin() {
    SkinData* skin = CurrentSkin();
    // Stops a second press from charging again for a skin already owned.
    if (!skin || skin->isOwned) return;
    const int coins = StaticPlayerPrefs::PlayerCurrency();
    // An exact balance is enough: 100 coins buy a skin priced 100 and leave 0.
    if (coins < skin->price) {
        Log::Info("Not enough currency!");
        return;
    }
    StaticPlayerPrefs::SetPlayerCurrency(coins - skin->price);
    // LoadSkinData runs only from Start, so the copy in the entry is updated along with the key;
    // UpdateSkinUI reads the copy.
    skin->isOwned = true;
    PlayerPrefs::SetInt(OwnedKey(skin->skinID), 1);
    StaticPlayerPrefs::SaveData();
    UpdateSkinUI();
}

void SkinManager::SelectSkin() {
    SkinData* skin = CurrentSkin();
    if (!skin || !skin->isOwned) return;
    // Stores the catalogue position, not skinID, so reordering the catalogue changes which skin a
    // stored selection means.
    PlayerPrefs::SetInt(SelectedSkinKey, currentSkinIndex);
    StaticPlayerPrefs::SaveData();
    Log::Info("Selected Skin: {0}", skin->skinID);
    ShowSelectedMark();
}

void SkinManager::CloseShop() {
    if (shopRoot) shopRoot->SetActive(false);
    if (MainMenuController::instance) {
        // Opening the shop closed the menu panels; the main one comes back with the new balance.
        MainMenuController::instance->OpenMainMenu();
        MainMenuController::instance->UpdateCoinUI();
    }
}

}  // namespace vr::game
