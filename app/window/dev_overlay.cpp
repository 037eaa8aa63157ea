/*
 * Builds the developer windows anew each frame: a tree of the scene, an inspector for the object
 * picked in it, and a corner of statistics. RecordFrame feeds a short history of frame times,
 * which Stats reads back for its figures and graph. Clicking a row in the tree sets the selection,
 * and the inspector shows it until its own window is closed. Hiding the scene tree hides the
 * inspector too but keeps the selection for next time.
 */
#include "app/window/dev_overlay.h"

#include <imgui.h>

#include <algorithm>
#include <numeric>
#include <typeindex>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/type_registry.h"
#include "platform/core/world.h"
#include "platform/scene/field_writer.h"

namespace vr::app {
namespace {

constexpr size_t kHistory = 240;

void Vec(const char* label, Vec3 v) {
    ImGui::Text("%-9s %8.3f %8.3f %8.3f", label, v.x, v.y, v.z);
}

}  // namespace

void DevOverlay::RecordFrame(double ms, int steps) {
    frames_.push_back(ms);
    // Oldest out as the newest comes in, so the history covers the last 240 frames, 4 s at 60 Hz.
    if (frames_.size() > kHistory) frames_.pop_front();
    lastSteps_ = steps;
}

void DevOverlay::Draw(World& world) {
    if (showStats) Stats(world);
    if (!showScene) return;
    ImGui::SetNextWindowPos({10, 40}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({340, 520}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.88f);
    if (ImGui::Begin("Scene (F1)", &showScene)) {
        for (GameObject* root : world.Roots()) Tree(root);
    }
    // ImGui wants End after every Begin, even when Begin returns false for a collapsed window.
    ImGui::End();
    // Inspector uses the object without a null test of its own, so it must not be called without
    // this check.
    if (selected_) Inspector();
}

void DevOverlay::Tree(GameObject* go) {
    const auto& children = go->transform().children();
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (children.empty()) flags |= ImGuiTreeNodeFlags_Leaf;
    if (selected_ == go) flags |= ImGuiTreeNodeFlags_Selected;
    if (!go->activeInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.55f, 0.55f, 0.6f, 1));
    // The object's address serves as the ID, so siblings of the same name open and close
    // separately. The name goes through %s so that a percent sign in it is not read as a format.
    bool open = ImGui::TreeNodeEx(static_cast<void*>(go), flags, "%s", go->name.c_str());
    if (!go->activeInHierarchy()) ImGui::PopStyleColor();
    // This asks about the row just submitted, so it has to come before the children are drawn. A
    // click that opens or closes the node leaves the selection alone.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) selected_ = Ref<GameObject>(go);
    if (open) {
        for (Transform* child : children) Tree(child->gameObject());
        ImGui::TreePop();
    }
}

void DevOverlay::Inspector() {
    GameObject* go = selected_.Get();
    ImGui::SetNextWindowPos({360, 40}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({420, 520}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.88f);
    bool open = true;
    if (ImGui::Begin("Inspector", &open)) {
        ImGui::TextUnformatted(go->Path().c_str());
        ImGui::Text("tag %s   layer %d   active %s (%s in hierarchy)", go->tag.c_str(), go->layer,
                    go->activeSelf() ? "on" : "off", go->activeInHierarchy() ? "on" : "off");
        const Transform& t = go->transform();
        Vec("position", t.localPosition);
        Vec("rotation", ToEuler(t.localRotation));
        Vec("scale", t.localScale);
        Vec("world", t.position());
        for (const auto& c : go->components()) {
            ImGui::Separator();
            // Looked up by run-time type. A component that is not registered still gets a header,
            // under the name typeid gives it, but no fields.
            const ComponentType* type = ComponentTypes::Get().ByType(std::type_index(typeid(*c)));
            std::string name = type ? type->name : std::string("(unregistered) ") + typeid(*c).name();
            // Two components of one type have the same header text; the pointer as ID keeps their
            // open states apart.
            ImGui::PushID(c.get());
            if (ImGui::CollapsingHeader(name.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
                if (!c->enabled()) ImGui::TextDisabled("disabled");
                if (type && type->write) {
                    FieldWriter writer;
                    type->write(*c, writer);
                    for (const auto& [field, value] : writer.result().items())
                        ImGui::TextWrapped("%s: %s", field.c_str(), value.dump().c_str());
                }
            }
            ImGui::PopID();
        }
    }
    ImGui::End();
    // Dropping the selection also takes the highlight off the tree row from the next frame on.
    if (!open) selected_.Reset();
}

void DevOverlay::Stats(World& world) {
    if (frames_.empty()) return;
    // A sorted copy, because the graph further down needs the frames in the order they came.
    std::vector<double> sorted(frames_.begin(), frames_.end());
    std::sort(sorted.begin(), sorted.end());
    double mean = std::accumulate(sorted.begin(), sorted.end(), 0.0) / sorted.size();
    // The index is cut down to a whole number: 240 samples give 237, the third slowest frame. The
    // min keeps it inside the array.
    double p99 = sorted[std::min(sorted.size() - 1, static_cast<size_t>(sorted.size() * 0.99))];
    // The pivot {1, 0} pins the window's top right corner 10 in from the screen's edge, however
    // wide the auto-resize makes it.
    ImGui::SetNextWindowPos({ImGui::GetIO().DisplaySize.x - 10, 10}, ImGuiCond_Always, {1, 0});
    ImGui::SetNextWindowBgAlpha(0.7f);
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                             ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav |
                             ImGuiWindowFlags_NoInputs;
    if (ImGui::Begin("##stats", nullptr, flags)) {
        ImGui::Text("%.1f fps   %.2f ms mean   %.2f ms p99", mean > 0 ? 1000.0 / mean : 0.0, mean, p99);
        ImGui::Text("frame %lld   game %.2f s   scale %.2f   steps %d",
                    static_cast<long long>(world.time.frameCount), world.time.time, world.time.timeScale,
                    lastSteps_);
        // PlotLines reads floats from contiguous memory, which a deque of doubles does not offer.
        std::vector<float> plot(frames_.begin(), frames_.end());
        ImGui::PlotLines("##ms", plot.data(), static_cast<int>(plot.size()), 0, nullptr, 0, 50, {260, 40});
    }
    ImGui::End();
}

}  // namespace vr::app
