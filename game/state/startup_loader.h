#pragma once
// The start-up scene's only job: after a short moment, open the main menu (build index 1). With
// loadOnStart off it waits for a button to call LoadNext instead.
#include "platform/core/component.h"

namespace vr::game {

class StartupLoader : public Component {
public:
    float delay = 1.0f;  // seconds of game time
    int sceneIndex = 1;
    bool loadOnStart = true;

    void Start() override;
    void LoadNext();

    template <class V>
    static void Fields(V& v, StartupLoader& c) {
        v("delay", c.delay);
        v("sceneIndex", c.sceneIndex);
        v("loadOnStart", c.loadOnStart);
    }
    template <class M>
    static void Methods(M& m) {
        m("LoadNext", &StartupLoader::LoadNext);
    }
};

}  // namespace vr::game
