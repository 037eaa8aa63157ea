#include "platform/input/input_router.h"

#include <SDL2/SDL_scancode.h>

#include "platform/ui/ui_system.h"

namespace vr {

void InputRouter::SetCaptureWanted(bool wanted) {
    captureWanted_ = wanted;
    // The Esc that opened a pause menu is answered when the menu closes: no extra click to look again.
    if (cursorHeld_ && !state_.cursorWanted) releasedByPlayer_ = false;
    cursorHeld_ = state_.cursorWanted;
}

void InputRouter::Key(KeyCode key, bool down) {
    if (down && key == SDL_SCANCODE_ESCAPE && ShouldCapture()) releasedByPlayer_ = true;
    state_.SetKey(key, down);
}

void InputRouter::MouseMotion(Vec2 pos, Vec2 delta) {
    if (state_.pointerCaptured) {
        state_.AddMouseDelta(delta);
        return;
    }
    if (ui_) ui_->PointerMove(UISystem::kMousePointer, pos);
}

void InputRouter::MouseButton(KeyCode button, bool down, Vec2 pos) {
    if (state_.pointerCaptured) {
        // The cursor is hidden at the centre: buttons act as keys (left click uses).
        state_.SetKey(button, down);
        return;
    }
    if (button != kMouseLeft) return;
    if (down) {
        touching_ = false;  // a real mouse is back
        mouseOnUi_ = ui_ && ui_->PointerDown(UISystem::kMousePointer, pos);
        // A click on the open scene takes the mouse back for looking; it is not a "use".
        if (!mouseOnUi_ && captureWanted_) releasedByPlayer_ = false;
    } else if (mouseOnUi_) {
        mouseOnUi_ = false;
        if (ui_) ui_->PointerUp(UISystem::kMousePointer, pos);
    }
}

void InputRouter::TouchDown(int64_t finger, Vec2 pos, Vec2 screen) {
    state_.touchSeen = true;
    touching_ = true;
    Finger f{nextPointer_++, pos, false, false};
    f.ui = ui_ && ui_->PointerDown(f.pointer, pos);
    f.look = !f.ui && pos.x >= screen.x * 0.5f;
    fingers_[finger] = f;
}

void InputRouter::TouchMove(int64_t finger, Vec2 pos) {
    auto it = fingers_.find(finger);
    if (it == fingers_.end()) return;
    Finger& f = it->second;
    if (f.ui && ui_) ui_->PointerMove(f.pointer, pos);
    if (f.look) state_.AddLookDrag(pos - f.last);
    f.last = pos;
}

void InputRouter::TouchUp(int64_t finger, Vec2 pos) {
    auto it = fingers_.find(finger);
    if (it == fingers_.end()) return;
    if (it->second.ui && ui_) ui_->PointerUp(it->second.pointer, pos);
    fingers_.erase(it);
}

void InputRouter::SetFocused(bool focused) {
    state_.focused = focused;
    if (!focused) ReleaseAll();
}

void InputRouter::ReleaseAll() {
    state_.ReleaseAll();
    fingers_.clear();
    mouseOnUi_ = false;
    if (ui_) ui_->CancelPointers();
}

}  // namespace vr
