/*
 * Drives the settings card. Awake finds the rows by walking up from each "Value" text; a button
 * then passes its row's name, the handler changes a copy of the current values, SettingsSystem
 * takes that copy, and Refresh rewrites the rows. The card keeps no settings of its own, so what
 * it shows is read back from the system. With no SettingsSystem the rows show defaults and the
 * buttons change no setting.
 */
#include "game/settings/settings_panel.h"

#include <algorithm>
#include <cstdlib>

#include "game/settings/settings_system.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/prefs/player_prefs.h"
#include "platform/ui/ui_system.h"

namespace vr::game {

namespace {

std::string Percent(int v) {
    return std::to_string(v) + "%";
}

// The offered size nearest to `v`, by area, so a size set by hand still steps sensibly.
size_t NearestSize(const WindowSize& v) {
    const auto& sizes = WindowSizes();
    size_t best = 0;
    // -1 means nothing has been compared yet, so the first size is taken whatever its distance.
    // Given 1280 x 720 and 1920 x 1080, a window of 1300 x 700 is 11600 pixels from the first and
    // 1163600 from the second, so the first wins; on a tie the earlier entry stays.
    long bestDiff = -1;
    for (size_t i = 0; i < sizes.size(); ++i) {
        long diff = std::labs(static_cast<long>(sizes[i].width) * sizes[i].height -
                              static_cast<long>(v.width) * v.height);
        if (bestDiff < 0 || diff < bestDiff) best = i, bestDiff = diff;
    }
    return best;
}

// The size the row starts from: the player's choice, else the window the game is drawn in now.
WindowSize ShownSize(const World& world, const SettingsValues& v) {
    const SettingField* width = FindSettingField("WindowWidth");
    // The key, not the value, tells a chosen size from a default one. A screen size below 1 either
    // way is passed over for the values in hand.
    if (width && !PlayerPrefs::HasKey(width->key))
        if (const UISystem* ui = world.GetSystem<UISystem>();
            ui && ui->screenSize().x >= 1 && ui->screenSize().y >= 1)
            return {static_cast<int>(ui->screenSize().x), static_cast<int>(ui->screenSize().y)};
    return {v.windowWidth, v.windowHeight};
}

}  // namespace

void SettingsPanel::Awake() {
    for (Text* t : gameObject()->GetComponentsInChildren<Text>(true)) {
        if (t->gameObject()->name != "Value") continue;
        // A switch keeps its value on the button's label: the row is the button's parent.
        Transform* row = t->transform()->parent();
        if (row && !FindSettingField(row->gameObject()->name) && row->gameObject()->name != kWindowSizeRow)
            row = row->parent();
        if (!row) continue;
        // When the text sits directly in its row there is no button and the image stays empty;
        // otherwise the button's image is kept for Refresh to tint.
        Image* button = row == t->transform()->parent()
                            ? nullptr
                            : t->transform()->parent()->gameObject()->GetComponent<Image>();
        // A row whose name is no known setting is kept as well, and Refresh then blanks its text.
        rows_.push_back({row->gameObject()->name, Ref<Text>(t), button ? Ref<Image>(button) : Ref<Image>()});
    }
    FindControlsPanel();
}

void SettingsPanel::OnEnable() {
    Refresh();
    // Looked up again because the controls panel may not have existed yet when Awake ran.
    if (!controlsPanel) FindControlsPanel();
    if (controlsButton) controlsButton->SetActive(static_cast<bool>(controlsPanel));
}

void SettingsPanel::FindControlsPanel() {
    // A panel that is authored or already found is kept; the search runs only while the reference
    // is empty.
    if (controlsPanel) return;
    for (auto& o : world().Objects())
        if (o->IsAlive() && o->name == kControlsPanelName) {
            controlsPanel = Ref<GameObject>(o.get());
            return;
        }
}

std::string SettingsPanel::ValueText(const std::string& setting) const {
    const SettingsSystem* system = SettingsSystem::Of(world());
    const SettingsValues v = system ? system->values() : SettingsValues{};
    if (setting == kWindowSizeRow) {
        const WindowSize shown = ShownSize(world(), v);
        return std::to_string(shown.width) + " x " + std::to_string(shown.height);
    }
    const SettingField* f = FindSettingField(setting);
    if (!f) return "";
    if (f->IsSwitch()) return f->Get(v) ? "ON" : "OFF";
    return Percent(f->Get(v));
}

void SettingsPanel::Refresh() {
    const SettingsSystem* system = SettingsSystem::Of(world());
    for (Row& row : rows_) {
        if (row.value) row.value->SetText(ValueText(row.setting));
        const SettingField* f = FindSettingField(row.setting);
        // With no system the label falls back to the default, but the tint is left as it was.
        if (row.switchImage && f && system)
            row.switchImage->color = f->Get(system->values()) ? onColor : offColor;
    }
}

void SettingsPanel::Step(const std::string& setting, int direction) {
    SettingsSystem* system = SettingsSystem::Of(world());
    if (!system) return;
    // A copy is changed, because Set compares it with the system's own values to see what to
    // write.
    SettingsValues v = system->values();
    if (setting == kWindowSizeRow) {
        const auto& sizes = WindowSizes();
        const long n = static_cast<long>(sizes.size());
        // Window sizes wrap at both ends. With five sizes, lowering from 0 gives (0 - 1 + 5) % 5 =
        // 4, and raising from 4 gives 10 % 5 = 0; without the added n the first would be negative.
        const size_t next =
            static_cast<size_t>((static_cast<long>(NearestSize(ShownSize(world(), v))) + direction + n) % n);
        // Set would return early for a size equal to the current values and leave no key, and
        // ShownSize would go on following the window. ChooseWindowSize writes the keys regardless.
        system->ChooseWindowSize(sizes[next].width, sizes[next].height);
        Refresh();
        return;
    } else {
        const SettingField* f = FindSettingField(setting);
        if (!f || f->IsSwitch()) {
            Log::Warning("Settings panel: \"{0}\" is not a setting with steps", setting);
            return;
        }
        // Unlike the window sizes, a stepped value stops at its limits: with a step of 10 and a
        // maximum of 100, raising 95 gives 100.
        f->Set(v, std::clamp(f->Get(v) + direction * f->step, f->min, f->max));
    }
    system->Set(v);
    Refresh();
}

void SettingsPanel::Raise(const std::string& setting) {
    Step(setting, +1);
}
void SettingsPanel::Lower(const std::string& setting) {
    Step(setting, -1);
}

void SettingsPanel::Toggle(const std::string& setting) {
    SettingsSystem* system = SettingsSystem::Of(world());
    const SettingField* f = FindSettingField(setting);
    if (!system) return;
    if (!f || !f->IsSwitch()) {
        Log::Warning("Settings panel: \"{0}\" is not a switch", setting);
        return;
    }
    SettingsValues v = system->values();
    f->Set(v, f->Get(v) ? 0 : 1);
    system->Set(v);
    Refresh();
}

void SettingsPanel::ResetDefaults() {
    // The reset also deletes the stored keys, so the window size row can go back to showing the
    // live window.
    if (SettingsSystem* system = SettingsSystem::Of(world())) system->ResetToDefaults();
    Refresh();
}

void SettingsPanel::Open() {
    // The card cannot be seen while its parent is inactive, so both are switched on.
    if (Transform* host = transform()->parent()) host->gameObject()->SetActive(true);
    gameObject()->SetActive(true);
    Refresh();
}

void SettingsPanel::Close() {
    // The controls panel is found among all the world's objects and may lie outside the parent, so
    // hiding the parent need not hide it.
    if (controlsPanel) controlsPanel->SetActive(false);
    if (Transform* host = transform()->parent())
        host->gameObject()->SetActive(false);
    else
        gameObject()->SetActive(false);
}

void SettingsPanel::OpenControls() {
    FindControlsPanel();
    if (controlsPanel) controlsPanel->SetActive(true);
}

}  // namespace vr::game
