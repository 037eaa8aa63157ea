#pragma once
// Two one-shot scene-loading shortcuts for buttons: whichever is pressed first wins, once.
#include "platform/core/component.h"

namespace vr::game {

class Test : public Component {
public:
    bool isLoad = false;

    void LoadGamePlay();
    void LoadScene();
    void LoadMainMenu();

    template <class V>
    static void Fields(V& v, Test& c) {
        v("isLoad", c.isLoad);
    }
    template <class M>
    static void Methods(M& m) {
        m("LoadGamePlay", &Test::LoadGamePlay);
        m("LoadScene", &Test::LoadScene);
        m("LoadMainMenu", &Test::LoadMainMenu);
    }
};

}  // namespace vr::game
