#pragma once
// The player's lasting progress. Holds nothing itself: every value is read from and written to the
// preference store on each access, and becomes durable only at the next flush (SaveData).
#include <string>

namespace vr::game {

class StaticPlayerPrefs {
public:
    StaticPlayerPrefs() = delete;

    // The coin balance. Writing it also refreshes the gameplay coin counter and, from 2 coins on,
    // hides the first hint arrow.
    static int PlayerCurrency();
    static void SetPlayerCurrency(int value);
    // Adds (or, negative, takes) coins: the balance stops at the largest int and never goes below 0.
    static void AddPlayerCurrency(int amount);

    // Task packages completed so far. Writing it also refreshes the gameplay task number.
    static int CurrentTask();
    static void SetCurrentTask(int value);

    static int PlayerSkin();
    static void SetPlayerSkin(int value);

    // Switches: absent means on; only a stored 1 reads as on.
    static bool MusicEnabled();
    static void SetMusicEnabled(bool on);
    static bool SoundEnabled();
    static void SetSoundEnabled(bool on);

    static int CustomersChecked();
    static void SetCustomersChecked(int value);
    static int CustomersApproved();
    static void SetCustomersApproved(int value);
    static int CustomersRejected();
    static void SetCustomersRejected(int value);

    // a + b, held at the int range instead of overflowing: counters stop at the largest int.
    static int SaturatedSum(int a, int b);

    // Writes everything pending to disk now.
    static void SaveData();

    // Keys the skin shop and the hands selection read and write directly through PlayerPrefs.
    static constexpr const char* SelectedSkinKey = "SelectedSkin";  // position in the catalogue, absent 0
    static constexpr int SelectedSkinDefault = 0;
    static constexpr const char* PlayerHandKey = "PlayerHand";  // chosen hands model, absent 1
    static constexpr int PlayerHandDefault = 1;
    // "OwnedSkins3" for skin id 3; 1 = owned, absent 0.
    static std::string OwnedSkinKey(int skinId);
    // "PlayerHand0" for model 0; 1 = owned, absent 0. Never equal to PlayerHandKey: it ends in a digit.
    static std::string PlayerHandOwnedKey(int modelIndex);

private:
    static constexpr const char* PlayerCurrencyKey = "PlayerCurrency";
    static constexpr const char* PlayerTasksKey = "PlayerTasks";
    static constexpr const char* PlayerSkinKey = "PlayerSkin";
    static constexpr const char* MusicKey = "MusicEnabled";
    static constexpr const char* SoundKey = "SoundEnabled";
    static constexpr const char* CustomersCheckedKey = "CustomersChecked";
    static constexpr const char* CustomersApprovedKey = "CustomersApproved";
    static constexpr const char* CustomersRejectedKey = "CustomersRejected";
    static constexpr const char* OwnedSkinsPrefix = "OwnedSkins";

    static bool ReadSwitch(const char* key);
    static void WriteSwitch(const char* key, bool on);
};

}  // namespace vr::game
