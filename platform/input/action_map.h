#pragma once
// The player's keys for named actions. Each action has a key the player may move and, maybe, a
// fixed second key (the left click, Esc) that stays. No key serves two actions: a rebind onto a key
// in use is refused and names the action holding it. Moved keys are kept in the preference store,
// one whole number per action under "Controls.<id>"; a stored value that is not a usable key falls
// back to the default with a warning.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/key_code.h"

namespace vr {

class PrefsStore;

struct ActionDecl {
    std::string id;          // "MoveForward"; also names its preference key
    std::string label;       // what the player reads: "Move forward"
    std::string defaultKey;  // an SDL key name: "W"
    std::string fixedKey;    // a second key that cannot be moved; empty: none
    std::string group;       // a shared row on the legend ("Move"); empty: the label's own row
};

class ActionMap {
public:
    static constexpr const char* kPrefsPrefix = "Controls.";

    // Holds the first-person rig's own actions (move, jump, pause); the game declares the rest.
    ActionMap();

    // Adds an action, or replaces one with the same id (its key goes back to the default).
    void Declare(const ActionDecl& decl);
    // A key that belongs to something other than an action (closing a card, the window's keys):
    // never bound, and a rebind onto it is refused with `usedFor`.
    void Reserve(std::string_view keyName, std::string usedFor);

    struct Action {
        ActionDecl decl;
        KeyCode key = kNoKey;
        KeyCode fixed = kNoKey;
        KeyCode defaultKey = kNoKey;
    };
    const std::vector<Action>& actions() const { return actions_; }
    const Action* Find(std::string_view id) const;
    // The movable key; kNoKey for an action never declared.
    KeyCode KeyOf(std::string_view id) const;
    bool Holds(std::string_view id, KeyCode key) const;
    // The keys a player reads for the action: "F / LMB"; empty for an unknown one.
    std::string KeysLabel(std::string_view id) const;

    struct RebindResult {
        bool ok = false;
        std::string
            heldBy;  // on refusal: the label of what holds the key (empty: not a key, or no such action)
    };
    RebindResult Rebind(std::string_view id, KeyCode key);
    void ResetToDefaults();

    // Changes whenever an action or its keys change. Two maps share a value only when one is a copy
    // of the other, so a label worked out for one value stays right.
    uint64_t version() const { return version_; }

    // Writes the moved keys to `store` and removes the keys of actions at their defaults.
    void SaveTo(PrefsStore& store) const;
    // Reads what SaveTo wrote. Returns one warning per value it could not use (also logged);
    // those actions keep their defaults.
    std::vector<std::string> LoadFrom(const PrefsStore& store);

private:
    // What holds `key` other than action `except`; empty if it is free.
    std::string HolderOf(KeyCode key, const Action* except) const;
    Action* FindMutable(std::string_view id);
    void Touch();

    std::vector<Action> actions_;
    std::vector<std::pair<KeyCode, std::string>> reserved_;
    uint64_t version_ = 0;
};

}  // namespace vr
