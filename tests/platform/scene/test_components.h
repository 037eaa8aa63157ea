/*
 * Gives the scene tests components whose contents and life cycle can be observed. Scene loading
 * reaches their data through the static Fields templates, which hand a visitor each listed member
 * with its name, while Lamp also offers named methods as event targets. Awake and OnDestroy append
 * lines to one shared journal, so tests can check which hooks ran and in what order.
 * RegisterTestComponents ties the types to the names used in scene data.
 */
#pragma once
// Small components used only by the scene tests.
#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/scene/component_registry.h"

namespace vr::scenetest {

enum class Mood { Calm, Tipsy, Angry };

}  // namespace vr::scenetest

// The names are matched by position, so their order has to follow the enumerators: Calm is 0,
// Tipsy 1, Angry 2. Adding or moving a mood means changing both lists.
template <>
struct vr::EnumNames<vr::scenetest::Mood> {
    static constexpr std::array<std::string_view, 3> names{"Calm", "Tipsy", "Angry"};
};

namespace vr::scenetest {

// What hooks ran, in order, across all test components.
inline std::vector<std::string>& Journal() {
    // Being a static inside an inline function, this is one list shared by every source file that
    // includes the header. Nothing here empties it, so entries pile up until a caller clears it.
    static std::vector<std::string> j;
    return j;
}

// A plain struct rather than a component: its own Fields lets it be nested in Everything, both as
// a single value and as a vector element.
struct Spot {
    std::string label;
    Vec3 offset{0, 0, 0};
    Ref<GameObject> marker;
    template <class V>
    static void Fields(V& v, Spot& s) {
        v("label", s.label);
        v("offset", s.offset);
        v("marker", s.marker);
    }
};

// Target of references and events.
class Lamp : public Component {
public:
    float brightness = 1;
    // Neither this counter nor lastWord is listed in Fields. They change only through TurnOn and
    // Say, so they show whether an event reached the lamp and with which argument.
    int switchedOn = 0;
    std::string lastWord;
    void Awake() override { Journal().push_back("Awake Lamp " + gameObject()->name); }
    void OnDestroy() override { Journal().push_back("OnDestroy Lamp " + gameObject()->name); }
    void TurnOn() { ++switchedOn; }
    void Say(const std::string& word) { lastWord = word; }
    template <class V>
    static void Fields(V& v, Lamp& c) {
        v("brightness", c.brightness);
    }
    template <class M>
    static void Methods(M& m) {
        m("TurnOn", &Lamp::TurnOn);
        m("Say", &Lamp::Say);
    }
};

// A lamp subtype, to check that Ref<Lamp> accepts derived components.
class Spotlight : public Lamp {};

// Every supported field type.
class Everything : public Component {
public:
    bool flag = false;
    // A non-zero default like this one tells a field that was left alone from one that was loaded
    // as zero.
    int count = 7;
    float speed = 1.5f;
    double precise = 0.25;
    std::string label = "default";
    Mood mood = Mood::Calm;
    Vec2 size{0, 0};
    Vec3 offset{0, 0, 0};
    Vec4 weights{0, 0, 0, 0};
    Quat turn{1, 0, 0, 0};
    Color tint = Color::White();
    Ref<GameObject> target;
    Ref<Lamp> lamp;
    Event onUse;
    std::vector<int> numbers;
    std::vector<Mood> moods;
    std::vector<Ref<GameObject>> targets;
    Spot spot;
    std::vector<Spot> spots;

    // What the references looked like when Awake ran.
    bool targetSetAtAwake = false;
    // Stays at -1 when lamp is empty at Awake. A lamp with its default brightness would give 1, so
    // the two cases can be told apart.
    float lampBrightnessAtAwake = -1;

    void Awake() override {
        Journal().push_back("Awake Everything " + gameObject()->name);
        // Copied at this moment because the reference could be filled in later; looking at target
        // after loading would not prove it was set before Awake.
        targetSetAtAwake = static_cast<bool>(target);
        if (lamp) lampBrightnessAtAwake = lamp->brightness;
    }
    void OnDestroy() override { Journal().push_back("OnDestroy Everything " + gameObject()->name); }

    template <class V>
    static void Fields(V& v, Everything& c) {
        // The strings are the keys looked up in scene data, so renaming one breaks scenes that use
        // it. The two AtAwake members are left out because Awake computes them.
        v("flag", c.flag);
        v("count", c.count);
        v("speed", c.speed);
        v("precise", c.precise);
        v("label", c.label);
        v("mood", c.mood);
        v("size", c.size);
        v("offset", c.offset);
        v("weights", c.weights);
        v("turn", c.turn);
        v("tint", c.tint);
        v("target", c.target);
        v("lamp", c.lamp);
        v("onUse", c.onUse);
        v("numbers", c.numbers);
        v("moods", c.moods);
        v("targets", c.targets);
        v("spot", c.spot);
        v("spots", c.spots);
    }
};

// No Fields and no Methods: registration must still work.
class Marker : public Component {};

// The strings are what scene data writes under "type", for example "Lamp" in the Boot scene.
// Spotlight needs its own entry although it adds nothing to Lamp.
inline void RegisterTestComponents() {
    RegisterComponent<Lamp>("Lamp");
    RegisterComponent<Spotlight>("Spotlight");
    RegisterComponent<Everything>("Everything");
    RegisterComponent<Marker>("Marker");
}

}  // namespace vr::scenetest
