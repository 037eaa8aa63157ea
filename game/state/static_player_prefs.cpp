/*
 * Typed accessors over PlayerPrefs, where the setters for coins and tasks also push the new number
 * to the texts of the live GameplayManager. They write the store first and the screen second, so
 * the value is kept even in a scene without a controller.
 */
#include "game/state/static_player_prefs.h"

#include <algorithm>
#include <cstdint>

#include "game/state/gameplay_manager.h"
#include "platform/prefs/player_prefs.h"

namespace vr::game {

int StaticPlayerPrefs::PlayerCurrency() {
    return PlayerPrefs::GetInt(PlayerCurrencyKey, 0);
}

// Stores the value as given, negative ones too; the floor at 0 is applied in AddPlayerCurrency.
void StaticPlayerPrefs::SetPlayerCurrency(int value) {
    PlayerPrefs::SetInt(PlayerCurrencyKey, value);
    // In the main menu there is no controller; the menu refreshes its own coin texts.
    if (!GameplayManager::instance) return;
    GameplayManager& gameplay = *GameplayManager::instance;
    if (gameplay.coineText) gameplay.coineText->SetText(std::to_string(value));
    // Tests the new balance on every write, not the step from 1 to 2, so TurnOnArrow is called
    // repeatedly and must tolerate that.
    if (value >= 2) gameplay.TurnOnArrow();
}

// A balance of 5 with amount -8 sums to -3 and is stored as 0; 2147483647 plus 10 stays at
// 2147483647. Going through SetPlayerCurrency keeps the coin text and the arrow in step.
void StaticPlayerPrefs::AddPlayerCurrency(int amount) {
    SetPlayerCurrency(std::max(0, SaturatedSum(PlayerCurrency(), amount)));
}

int StaticPlayerPrefs::SaturatedSum(int a, int b) {
    // Widened before adding: the sum of two ints fits in 64 bits, while overflowing an int is
    // undefined behaviour. After the clamp, narrowing back loses nothing.
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

int StaticPlayerPrefs::CurrentTask() {
    return PlayerPrefs::GetInt(PlayerTasksKey, 0);
}

// Replaces the count and does not add to it, so the caller works out the next value.
void StaticPlayerPrefs::SetCurrentTask(int value) {
    PlayerPrefs::SetInt(PlayerTasksKey, value);
    if (!GameplayManager::instance) return;
    GameplayManager& gameplay = *GameplayManager::instance;
    if (gameplay.taskNo) gameplay.taskNo->SetText(std::to_string(value));
}

int StaticPlayerPrefs::PlayerSkin() {
    return PlayerPrefs::GetInt(PlayerSkinKey, 0);
}
void StaticPlayerPrefs::SetPlayerSkin(int value) {
    PlayerPrefs::SetInt(PlayerSkinKey, value);
}

bool StaticPlayerPrefs::MusicEnabled() {
    return ReadSwitch(MusicKey);
}
void StaticPlayerPrefs::SetMusicEnabled(bool on) {
    WriteSwitch(MusicKey, on);
}
bool StaticPlayerPrefs::SoundEnabled() {
    return ReadSwitch(SoundKey);
}
void StaticPlayerPrefs::SetSoundEnabled(bool on) {
    WriteSwitch(SoundKey, on);
}

// The three customer counters are stored independently; nothing here keeps checked equal to
// approved plus rejected.
int StaticPlayerPrefs::CustomersChecked() {
    return PlayerPrefs::GetInt(CustomersCheckedKey, 0);
}
void StaticPlayerPrefs::SetCustomersChecked(int value) {
    PlayerPrefs::SetInt(CustomersCheckedKey, value);
}
int StaticPlayerPrefs::CustomersApproved() {
    return PlayerPrefs::GetInt(CustomersApprovedKey, 0);
}
void StaticPlayerPrefs::SetCustomersApproved(int value) {
    PlayerPrefs::SetInt(CustomersApprovedKey, value);
}
int StaticPlayerPrefs::CustomersRejected() {
    return PlayerPrefs::GetInt(CustomersRejectedKey, 0);
}
void StaticPlayerPrefs::SetCustomersRejected(int value) {
    PlayerPrefs::SetInt(CustomersRejectedKey, value);
}

void StaticPlayerPrefs::SaveData() {
    PlayerPrefs::Save();
}

// Ownership hangs on the id inside the key, so renumbering a skin would detach it from what
// players already own.
std::string StaticPlayerPrefs::OwnedSkinKey(int skinId) {
    return OwnedSkinsPrefix + std::to_string(skinId);
}

std::string StaticPlayerPrefs::PlayerHandOwnedKey(int modelIndex) {
    return PlayerHandKey + std::to_string(modelIndex);
}

// Absent reads as on, so a fresh install has sound and music.
bool StaticPlayerPrefs::ReadSwitch(const char* key) {
    return PlayerPrefs::GetInt(key, 1) == 1;
}
void StaticPlayerPrefs::WriteSwitch(const char* key, bool on) {
    PlayerPrefs::SetInt(key, on ? 1 : 0);
}

}  // namespace vr::game
