#pragma once

namespace vr::game {

void RegisterMenusComponents();

// One per screen of the menu scene; each lives beside the components it registers.
void RegisterMainMenuComponents();
void RegisterSkinShopComponents();
void RegisterHandsSelectionComponents();

}  // namespace vr::game
