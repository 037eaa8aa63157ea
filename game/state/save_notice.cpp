/*
 * HasNotice is tested without taking, so a notice raised during loading stays in the store until a
 * MessageManager can show it.
 */
#include "game/state/save_notice.h"

#include "game/feedback/message_manager.h"
#include "platform/prefs/player_prefs.h"

namespace vr::game {

void SaveNotice::Update(World&, float) {
    PrefsStore& store = PlayerPrefs::Current();
    if (!store.HasNotice() || !MessageManager::instance) return;
    MessageManager::instance->ShowWarning(store.TakeNotice());
}

}  // namespace vr::game
