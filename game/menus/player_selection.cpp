/*
 * Keeps three things in step as the player browses: the active hand model, the buttons under it
 * and selectedIndex. The browse buttons go through Show, which drops an index outside Models
 * before changing any of them. OnEnable and StartSelection go back to hand 0 through
 * CharacterStatus, and only SelectBtn stores the pick. ShowSkins and NextSkin call each other on a
 * timer, with curCat as their shared position.
 */
#include "game/menus/player_selection.h"

#include <charconv>

#include "game/menus/main_menu_controller.h"
#include "game/state/static_player_prefs.h"
#include "platform/core/world.h"
#include "platform/prefs/player_prefs.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/network.h"

namespace vr::game {

namespace {

void SetActive(const Ref<GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

// The whole text must be a number: "3" is accepted, while "", "3a" and " 3" are refused. The
// button handlers then do nothing.
bool ParseIndex(const std::string& text, int& index) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, index);
    return ec == std::errc() && ptr == end;
}

}  // namespace

void PlayerSelection::FindMediation() {
    AdService* service = world().FindObjectOfType<AdService>();
    mediation = service ? Ref<AdService>(service) : Ref<AdService>();
}

void PlayerSelection::OnEnable() {
    // The first screen enabled keeps the static reference; a later one does not replace it while
    // it is set.
    if (!instance) instance = Self<PlayerSelection>();
    FindMediation();
    if (MainMenuController::instance) MainMenuController::instance->UpdateCoinUI();
    // Every hand is free: ownership is granted again on each opening.
    for (int i = 0; i < ModelCount(); ++i) PlayerPrefs::SetInt(StaticPlayerPrefs::PlayerHandOwnedKey(i), 1);
    CharacterStatus();
}

void PlayerSelection::Start() {
    FindMediation();
}

void PlayerSelection::StartSelection() {
    CharacterStatus();
}

void PlayerSelection::CharacterStatus() {
    // Marked owned before LockCharacter, which reads this key and would otherwise leave the
    // buttons as they were.
    PlayerPrefs::SetInt(StaticPlayerPrefs::PlayerHandOwnedKey(0), 1);
    LockCharacter(0);
    EnableParticles(0);
    selectedIndex = 0;
}

void PlayerSelection::NextCharacter() {
    const int n = ModelCount();
    if (n == 0) return;
    // Wraps past the end: with 4 hands, index 3 gives (3 + 1) % 4 = 0.
    Show((selectedIndex + 1) % n);
}

void PlayerSelection::PeriviousCharacter() {
    const int n = ModelCount();
    if (n == 0) return;
    // Adding n keeps the dividend from going negative: with 4 hands, index 0 gives 3 % 4 = 3,
    // whereas -1 % 4 is -1 in C++ and Show would drop it.
    Show((selectedIndex + n - 1) % n);
}

void PlayerSelection::SelectCharacter(int index) {
    Show(index);
}
void PlayerSelection::ShowCharacter_ForButton(int index) {
    Show(index);
}

void PlayerSelection::SelectCharacterText(const std::string& index) {
    int i = -1;
    if (ParseIndex(index, i)) SelectCharacter(i);
}

void PlayerSelection::ShowCharacterText(const std::string& index) {
    int i = -1;
    if (ParseIndex(index, i)) ShowCharacter_ForButton(i);
}

void PlayerSelection::Show(int index) {
    // A button authored past the last model must not leave the screen with no hands at all.
    if (!InRange(index)) return;
    LockCharacter(index);
    EnableParticles(index);
    selectedIndex = index;
}

void PlayerSelection::LockCharacter(int index) {
    // A missing key does not read as owned here unless the store's own default is 1, so the key is
    // written before this runs.
    if (PlayerPrefs::GetInt(StaticPlayerPrefs::PlayerHandOwnedKey(index)) != 1) return;
    SetActive(lockedSprite, false);
    SetActive(buyButton, false);
    SetActive(videoButton, false);
    SetActive(selectButton, true);
}

void PlayerSelection::EnableParticles(int index) {
    // Hides every model first, so the result does not depend on which one was showing before.
    for (const Ref<GameObject>& model : Models) SetActive(model, false);
    if (InRange(index)) SetActive(Models[size_t(index)], true);
}

void PlayerSelection::SelectBtn() {
    // Stored before StartGameplay, because PlayerSkinLoader reads this key in its Awake.
    PlayerPrefs::SetInt(StaticPlayerPrefs::PlayerHandKey, selectedIndex);
    // The pick has to outlive the run, not only reach the next scene.
    StaticPlayerPrefs::SaveData();
    if (MainMenuController::instance) MainMenuController::instance->StartGameplay();
    SetActive(handsModelsParent, false);
}

void PlayerSelection::Back() {
    if (SceneManager* scenes = SceneManager::Of(world())) scenes->LoadScene("MainMenu");
}

void PlayerSelection::ShowSkins() {
    // Once the cycle has run, curCat stays past the end: a second show has nothing left to show.
    if (!InRange(curCat)) return;
    SetActive(Models[size_t(curCat)], true);
    // NextSkin hides this model 0.7 s later and calls back here for the next. With 3 models curCat
    // runs 0, 1, 2 and, on reaching 3, CharacterStatus brings back hand 0.
    Invoke("NextSkin", kShowSkinTime, [this] { NextSkin(); });
}

void PlayerSelection::NextSkin() {
    if (InRange(curCat)) SetActive(Models[size_t(curCat)], false);
    ++curCat;
    if (curCat < ModelCount())
        ShowSkins();
    else
        CharacterStatus();
}

void PlayerSelection::show_coins() {
    if (MainMenuController::instance) MainMenuController::instance->UpdateCoinUI();
}

void PlayerSelection::GetFreeCoins() {
    // Without an ad service or a network nothing is paid.
    if (!mediation || !Network::IsReachable()) return;
    mediation->ShowInterstitial();
    // Paid at once: the ad may never show, the coins are not tied to it.
    StaticPlayerPrefs::AddPlayerCurrency(kFreeCoins);
    SetActive(handsModelsParent, true);
    show_coins();
}

}  // namespace vr::game
