#include "game/menus/player_skin_loader.h"

#include "game/state/static_player_prefs.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/prefs/player_prefs.h"

namespace vr::game {

void PlayerSkinLoader::Awake() {
    for (const Ref<GameObject>& skin : skins)
        if (skin) skin->SetActive(false);
    const int pick =
        PlayerPrefs::GetInt(StaticPlayerPrefs::PlayerHandKey, StaticPlayerPrefs::PlayerHandDefault);
    // A pick outside the list leaves every model hidden.
    if (pick < 0 || pick >= static_cast<int>(skins.size()) || !skins[size_t(pick)]) return;
    GameObject* model = skins[size_t(pick)].Get();
    model->SetActive(true);
    shown_ = Ref<GameObject>(model);
    AttachRig(model);
}

void PlayerSkinLoader::AttachRig(GameObject* model) {
    model->name = kRigName;
    if (detection) {
        if (Transform* anchor = model->transform().Find(kAnchorPath))
            detection->ItemPikPos = Ref<GameObject>(anchor->gameObject());
        else
            Log::Warning("PlayerSkinLoader: hands model '{0}' has no '{1}'", model->Path(), kAnchorPath);
    }
    if (!animator)
        if (auto* a = GetComponent<Animator>()) animator = Ref<Animator>(a);
    // Tracks looked up before the rename found nothing; they are looked up again now.
    if (animator) animator->Rebind();
}

}  // namespace vr::game
