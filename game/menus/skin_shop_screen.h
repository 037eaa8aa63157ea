#pragma once
// On the shop's root: each time the shop opens it shows the balance of now, not of the scene's start
// (the daily reward may have paid in between).
#include "game/menus/skin_manager.h"
#include "platform/core/component.h"

namespace vr::game {

class SkinShopScreen : public Component {
public:
    void OnEnable() override {
        if (SkinManager::instance) SkinManager::instance->UpdateSkinUI();
    }
};

}  // namespace vr::game
