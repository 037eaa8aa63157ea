#include "game/tools/pending_tools.h"

#include "game/player/player_detection.h"
#include "platform/core/log.h"

namespace vr::game {

void tools::NotAvailableYet(IUseable& tool, const char* toolName) {
    Log::Warning("{0} is not available yet", toolName);
    // Later than the use itself: PlayerDetection::UseItem sets the using state after this returns.
    tool.Invoke("HandBack", kHandBackDelay, [] {
        if (PlayerDetection::instance) PlayerDetection::instance->ReturnItem();
    });
}

}  // namespace vr::game
