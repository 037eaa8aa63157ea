#pragma once
// The settings card, one design for the pause panel and the main menu: a row per setting, named
// after it (see SettingFields), with a "Value" text that shows the current value, "-" / "+" buttons
// calling Lower / Raise and switches calling Toggle, each with the setting's name as argument.
// "WindowSize" steps through the offered sizes. The CONTROLS button opens the key-binding panel
// (an object named "ControlsPanel"), and hides itself when there is none. A switch's image takes
// onColor or offColor, so its state shows without reading the label.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace vr::game {

class SettingsPanel : public Component {
public:
    static constexpr const char* kControlsPanelName = "ControlsPanel";
    static constexpr const char* kWindowSizeRow = "WindowSize";

    Ref<GameObject> controlsPanel;   // empty: looked up by name
    Ref<GameObject> controlsButton;  // hidden when there is no controls panel
    Color onColor{0.098f, 0.765f, 0.49f, 1};
    Color offColor{0.173f, 0.165f, 0.333f, 1};

    void Awake() override;
    void OnEnable() override;

    void Raise(const std::string& setting);
    void Lower(const std::string& setting);
    void Toggle(const std::string& setting);
    void ResetDefaults();
    // Shows the card and the panel around it; Close hides the panel around it.
    void Open();
    void Close();
    void OpenControls();

    // What a row's "Value" shows for the current settings ("" for an unknown row).
    std::string ValueText(const std::string& setting) const;
    // Rewrites every row's value.
    void Refresh();

    template <class V>
    static void Fields(V& v, SettingsPanel& c) {
        v("controlsPanel", c.controlsPanel);
        v("controlsButton", c.controlsButton);
        v("onColor", c.onColor);
        v("offColor", c.offColor);
    }
    template <class M>
    static void Methods(M& m) {
        m("Raise", &SettingsPanel::Raise);
        m("Lower", &SettingsPanel::Lower);
        m("Toggle", &SettingsPanel::Toggle);
        m("ResetDefaults", &SettingsPanel::ResetDefaults);
        m("Open", &SettingsPanel::Open);
        m("Close", &SettingsPanel::Close);
        m("OpenControls", &SettingsPanel::OpenControls);
    }

private:
    void Step(const std::string& setting, int direction);
    void FindControlsPanel();
    struct Row {
        std::string setting;
        Ref<Text> value;
        Ref<Image> switchImage;  // empty for steppers
    };
    std::vector<Row> rows_;
};

}  // namespace vr::game
