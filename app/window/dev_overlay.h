#pragma once
// The developer overlay: F1 shows the scene's objects as a tree and, for the selected one, its
// transform and each component's authored fields; F3 shows frame rate and frame times.
#include <deque>

#include "platform/core/ref.h"

namespace vr {
class GameObject;
class World;
}  // namespace vr

namespace vr::app {

class DevOverlay {
public:
    bool showScene = false;
    bool showStats = false;

    // Milliseconds one frame took (wall time, start to start) and logic steps it ran.
    void RecordFrame(double ms, int steps);
    // Builds the ImGui windows; call between ImGui::NewFrame and ImGui::Render.
    void Draw(World& world);

private:
    void Tree(GameObject* go);
    void Inspector();
    void Stats(World& world);
    Ref<GameObject> selected_;
    std::deque<double> frames_;
    int lastSteps_ = 0;
};

}  // namespace vr::app
