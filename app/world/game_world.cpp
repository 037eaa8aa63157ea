/*
 * Assembles a world the game can run in: component types are registered once per process, then the
 * systems are added one by one. A system the world already has is kept, so a caller can put in its
 * own first. The order matters where one system builds on another, as the settings do on
 * preferences and audio.
 */
#include "app/world/game_world.h"

#include "game/register_game.h"
#include "game/settings/settings_system.h"
#include "game/state/game_actions.h"
#include "game/state/save_notice.h"
#include "platform/animation/animation_system.h"
#include "platform/animation/register_animation.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/register_audio.h"
#include "platform/input/input_system.h"
#include "platform/input/register_input.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/register_physics.h"
#include "platform/prefs/prefs_system.h"
#include "platform/render/register_render.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/register_services.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/register_ui.h"
#include "platform/ui/ui_system.h"

namespace vr {

namespace {
void RegisterAllComponents() {
    // The registrations are shared by all worlds in the process, so building a second world skips
    // them.
    static bool done = false;
    if (done) return;
    done = true;
    RegisterServicesComponents();
    RegisterPhysicsComponents();
    RegisterUiComponents();
    RegisterAudioComponents();
    RegisterAnimationComponents();
    RegisterInputComponents();
    RegisterRenderComponents();
    game::RegisterGameComponents();
}
}  // namespace

void SetUpWorld(World& world, const WorldOptions& options) {
    RegisterAllComponents();
    // Unlike the guarded additions below, seeding takes effect on each call: setting up a world
    // again restarts its random sequence.
    world.random.Seed(options.seed);
    if (!world.GetSystem<PrefsSystem>()) world.AddSystem<PrefsSystem>(options.dataDir);
    if (!world.GetSystem<PhysicsSystem>()) world.AddSystem<PhysicsSystem>();
    if (!world.GetSystem<TweenSystem>()) world.AddSystem<TweenSystem>();
    if (!world.GetSystem<AnimationSystem>()) world.AddSystem<AnimationSystem>();
    if (!world.GetSystem<AudioSystem>()) world.AddSystem<AudioSystem>();
    // Applied to an audio system that was already there as well, so the options decide in both
    // cases.
    world.GetSystem<AudioSystem>()->clips().KeepSamples(options.soundSamples);
    // After the preferences and the audio it applies its levels to.
    if (!world.GetSystem<game::SettingsSystem>()) world.AddSystem<game::SettingsSystem>(world);
    if (!world.GetSystem<UISystem>()) world.AddSystem<UISystem>(&world);
    if (!world.GetSystem<InputSystem>()) world.AddSystem<InputSystem>();
    // Runs on repeated calls too, and stands here because the input system is certain to exist by
    // now.
    game::InstallControls(world);
    if (!world.GetSystem<SceneManager>()) world.AddSystem<SceneManager>(&world);
    if (!world.GetSystem<game::SaveNotice>()) world.AddSystem<game::SaveNotice>();
}

GameWorld::GameWorld(const WorldOptions& options) {
    SetUpWorld(*this, options);
}

GameWorld::~GameWorld() = default;

}  // namespace vr
