/*
 * Keeps a pointer to the installed store, which it does not own, and answers with a process-wide
 * store while that pointer is null.
 */
#include "platform/prefs/player_prefs.h"

namespace vr {

namespace {
PrefsStore*& Installed() {
    static PrefsStore* store = nullptr;
    return store;
}
PrefsStore& Fallback() {
    static PrefsStore store;
    return store;
}
}  // namespace

void PlayerPrefs::Use(PrefsStore* store) {
    Installed() = store;
}

PrefsStore& PlayerPrefs::Current() {
    PrefsStore* s = Installed();
    return s ? *s : Fallback();
}

}  // namespace vr
