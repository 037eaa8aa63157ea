/*
 * Turns key names into key codes as actions are declared, then answers which key serves which
 * action. Rebinding and loading share one lookup of who holds a key, which covers reserved keys,
 * fixed keys and the other actions' movable keys. Only keys that differ from their defaults are
 * stored. Loading reaches just the actions declared by then and checks against the keys reserved
 * by then, so both belong before it.
 */
#include "platform/input/action_map.h"

#include <atomic>

#include "platform/core/log.h"
#include "platform/input/input_state.h"
#include "platform/prefs/prefs_store.h"

namespace vr {

namespace {
// One count for every map, so that no two maps with different keys hold the same version.
std::atomic<uint64_t> g_versions{0};
}  // namespace

void ActionMap::Touch() {
    version_ = ++g_versions;
}

ActionMap::ActionMap() {
    Declare({"MoveForward", "Move forward", "W", "Up", "Move"});
    Declare({"MoveLeft", "Move left", "A", "Left", "Move"});
    Declare({"MoveBack", "Move back", "S", "Down", "Move"});
    Declare({"MoveRight", "Move right", "D", "Right", "Move"});
    Declare({"Jump", "Jump", "Space", "", ""});
    Declare({"Pause", "Pause", "P", "Escape", ""});
}

void ActionMap::Declare(const ActionDecl& decl) {
    Action a{decl, InputState::KeyFromName(decl.defaultKey), InputState::KeyFromName(decl.fixedKey),
             InputState::KeyFromName(decl.defaultKey)};
    Touch();
    // Replacing in place keeps the action's position, and with it its turn when LoadFrom settles
    // clashes.
    if (Action* old = FindMutable(decl.id)) {
        *old = a;
        return;
    }
    // Growing the list may move its elements, so a pointer from Find must not be kept across a
    // Declare.
    actions_.push_back(a);
}

void ActionMap::Reserve(std::string_view keyName, std::string usedFor) {
    KeyCode k = InputState::KeyFromName(keyName);
    if (k != kNoKey) reserved_.emplace_back(k, std::move(usedFor));
}

const ActionMap::Action* ActionMap::Find(std::string_view id) const {
    for (const Action& a : actions_)
        if (a.decl.id == id) return &a;
    return nullptr;
}

ActionMap::Action* ActionMap::FindMutable(std::string_view id) {
    return const_cast<Action*>(static_cast<const ActionMap*>(this)->Find(id));
}

KeyCode ActionMap::KeyOf(std::string_view id) const {
    const Action* a = Find(id);
    return a ? a->key : kNoKey;
}

bool ActionMap::Holds(std::string_view id, KeyCode key) const {
    const Action* a = Find(id);
    // An action without a second key has kNoKey as `fixed`; without this test, asking about kNoKey
    // would match it.
    return a && key != kNoKey && (a->key == key || a->fixed == key);
}

std::string ActionMap::KeysLabel(std::string_view id) const {
    const Action* a = Find(id);
    if (!a) return {};
    std::string out = InputState::LabelOf(a->key);
    if (a->fixed != kNoKey) out += (out.empty() ? "" : " / ") + InputState::LabelOf(a->fixed);
    return out;
}

// An empty answer means the key is free, so labels and `usedFor` texts must not be empty. `except`
// is compared by address and has to point into actions_.
std::string ActionMap::HolderOf(KeyCode key, const Action* except) const {
    for (const auto& [k, what] : reserved_)
        if (k == key) return what;
    for (const Action& a : actions_) {
        // An action's own fixed key is taken too: it would be bound twice.
        if (a.fixed == key) return a.decl.label;
        if (&a != except && a.key == key) return a.decl.label;
    }
    return {};
}

ActionMap::RebindResult ActionMap::Rebind(std::string_view id, KeyCode key) {
    Action* a = FindMutable(id);
    if (!a || key == kNoKey || InputState::LabelOf(key).empty()) return {};
    // Nothing changes here, so the version stays and labels cached under it remain valid.
    if (a->key == key) return {true, {}};
    std::string holder = HolderOf(key, a);
    if (!holder.empty()) return {false, holder};
    a->key = key;
    Touch();
    return {true, {}};
}

// Changes only the keys in memory; stored ones stay until the next SaveTo.
void ActionMap::ResetToDefaults() {
    for (Action& a : actions_) a.key = a.defaultKey;
    Touch();
}

void ActionMap::SaveTo(PrefsStore& store) const {
    for (const Action& a : actions_) {
        std::string name = kPrefsPrefix + a.decl.id;
        // Removing the entry matters after a reset: an older stored key would otherwise come back
        // on the next load.
        if (a.key == a.defaultKey)
            store.DeleteKey(name);
        else
            store.SetInt(name, a.key);
    }
}

std::vector<std::string> ActionMap::LoadFrom(const PrefsStore& store) {
    Touch();
    std::vector<std::string> warnings;
    auto warn = [&](std::string line) {
        Log::Warning("{0}", line);
        warnings.push_back(std::move(line));
    };
    // What each action has stored, if it is a key at all; kNoKey: none (or not usable).
    std::vector<KeyCode> stored(actions_.size(), kNoKey);
    for (size_t i = 0; i < actions_.size(); ++i) {
        Action& a = actions_[i];
        // Cleared first so that old bindings block nothing below. With W and S swapped in the
        // store, forward can take S because back no longer holds it.
        a.key = kNoKey;
        const std::string name = kPrefsPrefix + a.decl.id;
        if (!store.HasKey(name)) continue;
        const int value = store.GetInt(name);
        if (value < 0 || value >= kKeyCount || InputState::LabelOf(value).empty()) {
            warn(name + ": stored value " + std::to_string(value) + " is not a key; using " +
                 a.decl.defaultKey);
            continue;
        }
        stored[i] = value;
    }
    // Actions left at their defaults keep them; stored keys then go where nothing sits yet, so a
    // stored swap of two keys stands.
    for (size_t i = 0; i < actions_.size(); ++i)
        if (stored[i] == kNoKey) actions_[i].key = actions_[i].defaultKey;
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (stored[i] == kNoKey) continue;
        Action& a = actions_[i];
        const std::string name = kPrefsPrefix + a.decl.id;
        // Actions settle in list order, so if two stored the same free key, the earlier gets it
        // and the later falls back.
        std::string holder = HolderOf(stored[i], &a);
        if (holder.empty()) {
            a.key = stored[i];
            continue;
        }
        warn(name + ": stored key " + InputState::LabelOf(stored[i]) + " is already used for " + holder +
             "; using " + a.decl.defaultKey);
        // The default may be gone too: if forward stored S and back stored Space, forward takes S,
        // Jump holds Space, and back can have neither.
        if (!HolderOf(a.defaultKey, &a).empty()) {
            warn("Stored controls clash; every key goes back to its default");
            ResetToDefaults();
            // The reset has already given the remaining actions their keys; going on would apply
            // stored ones again.
            break;
        }
        a.key = a.defaultKey;
    }
    return warnings;
}

}  // namespace vr
