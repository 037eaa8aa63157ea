/*
 * Reacts to objects being switched on or off, and each handler quietly does nothing when what it
 * needs is missing.
 */
#include "game/menus/ad_placements.h"

#include "platform/services/ad_service.h"
#include "platform/services/network.h"

namespace vr::game {

void Show_Ad_Banner::OnEnable() {
    if (!Network::IsReachable()) return;
    if (!AdService::instance) return;
    AdService::instance->ShowBanner();
    AdService::instance->ShowSecondBanner();
}

void Show_Ad_Interstitial::OnEnable() {
    if (!Network::IsReachable()) return;
    if (AdService::instance) AdService::instance->ShowInterstitial();
}

void ShowInter::OnDisable() {
    if (!Panel) return;
    GameObject* panel = Panel.Get();
    // Cleared before the activation, so a disable set off by SetActive finds it empty.
    Panel.Reset();
    panel->SetActive(true);
}

}  // namespace vr::game
