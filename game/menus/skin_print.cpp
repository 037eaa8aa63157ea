/*
 * Turns the stored selection into a worn patch once, at Start: the position picks an entry from
 * the catalogue's children, ownership is checked, and Show either displays the entry or hides the
 * patch.
 */
#include "game/menus/skin_print.h"

#include "game/menus/skin_manager.h"
#include "platform/core/log.h"
#include "platform/prefs/player_prefs.h"

namespace vr::game {

std::vector<SkinData*> SkinPrint::Skins() const {
    if (!catalogue) return {};
    return catalogue->GetComponentsInChildren<SkinData>(true);
}

void SkinPrint::Start() {
    const std::vector<SkinData*> skins = Skins();
    const int index = PlayerPrefs::GetInt(SkinManager::SelectedSkinKey, 0);
    if (index < 0 || index >= static_cast<int>(skins.size())) {
        // An empty or unset catalogue hides the patch without a warning.
        if (!skins.empty())
            Log::Warning("Stored SelectedSkin {0} is outside the catalogue; no patch worn", index);
        Show(nullptr);
        return;
    }
    SkinData* skin = skins[index];
    // A fresh install reads index 0 too, so ownership decides, not the selection key's presence.
    const bool owned = PlayerPrefs::GetInt(SkinManager::OwnedKey(skin->skinID), 0) == 1;
    // Ownership comes from the store because the entry's isOwned is filled in by the shop's
    // LoadSkinData, which SkinPrint does not call.
    Show(owned ? skin : nullptr);
}

void SkinPrint::Show(SkinData* skin) {
    shown_ = skin ? Ref<SkinData>(skin) : Ref<SkinData>();
    if (skin && picture) picture->SetSprite(skin->skinSprite);
    GameObject* shownObject = patch ? patch.Get() : (picture ? picture->gameObject() : nullptr);
    if (shownObject) shownObject->SetActive(skin != nullptr);
}

}  // namespace vr::game
