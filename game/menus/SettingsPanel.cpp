/*
 * Each button press edits the shared PlayerSettings object and then goes through changed(), which
 * applies the values, saves them and redraws the panel. Drawing also happens on activation, so the
 * panel picks up changes made while it was closed. Volumes are drawn from the settings, but the
 * two switches from the live platform and touch state, because their stored choices may be unset.
 */
#include "game/menus/SettingsPanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/World.h"
#include "engine/input/TouchControls.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/menus/PlayerSettings.h"
#include "game/progress/VLRGameController.h"

namespace {

void showSwitch(engine::SceneObject* button, bool on) {
  // Callers pass the result of a reference lookup, which may be null.
  if (!button) return;
  if (auto* image = button->getComponent<engine::Image>()) image->color.a = on ? 1.f : 0.5f;
}

// Rounds to the nearest whole percent: 0.256 gives "26%".
std::string percent(float volume) { return std::to_string(static_cast<int>(std::lround(volume * 100.f))) + "%"; }

}  // namespace

void SettingsPanel::onActivate() { show(); }

void SettingsPanel::onFrame() {
  if (!closeWhenGameRuns) return;
  engine::SceneObject* o = world().findWithTag("GameController");
  const auto* controller = o ? o->getComponent<Velorra::VLRGameController>() : nullptr;
  // Without a controller, or while the game is paused or over, the panel stays open.
  if (controller && !controller->isPaused && !controller->isGameOver) object().setActive(false);
}

// `volume` refers to the field inside PlayerSettings, so assigning to it changes the setting that
// changed() then applies and saves. The lower bound on the step prevents a division by zero.
void SettingsPanel::changeVolume(float& volume, float delta) {
  // Rounded to whole steps so repeated presses land on 0 and 1 exactly.
  const float steps = std::max(step, 0.01f);
  // With step 0.1, 0.72 going up gives 0.82, or 8.2 steps, which rounds to 8 and lands on 0.8.
  // From 1, going up reaches 1.1 and is clamped back to 1.
  volume = std::clamp(std::round((volume + delta) / steps) * steps, 0.f, 1.f);
  changed();
}

void SettingsPanel::MusicUp() { changeVolume(world().require<PlayerSettings>().musicVolume, step); }
void SettingsPanel::MusicDown() { changeVolume(world().require<PlayerSettings>().musicVolume, -step); }
void SettingsPanel::EffectsUp() { changeVolume(world().require<PlayerSettings>().effectsVolume, step); }
void SettingsPanel::EffectsDown() { changeVolume(world().require<PlayerSettings>().effectsVolume, -step); }

void SettingsPanel::ToggleFullscreen() {
  auto& platform = world().require<engine::Platform>();
  if (platform.kind != engine::PlatformKind::Desktop) return;
  // Inverts the window's actual state, as the stored choice may be unset or out of step with it.
  world().require<PlayerSettings>().fullscreen = !platform.isFullscreen();
  changed();
}

void SettingsPanel::ToggleTouchControls() {
  const auto& touch = world().require<engine::TouchControls>();
  // Shown turns into false, which applyTo maps to Auto; another mode turns into true, which maps
  // to Shown.
  world().require<PlayerSettings>().showTouchControls = touch.mode != engine::TouchControls::Mode::Shown;
  changed();
}

// Applying has to come before show(), which reads the switches back from the services; the other
// way round they would display the old state.
void SettingsPanel::changed() {
  auto& settings = world().require<PlayerSettings>();
  settings.applyTo(world());
  settings.save();
  show();
}

void SettingsPanel::show() {
  // Drawing tolerates a missing service and leaves the panel as it is, whereas the button handlers
  // require one.
  const auto* settings = world().service<PlayerSettings>();
  if (!settings) return;
  if (engine::SceneObject* o = musicLabel.get()) engine::setLabelText(*o, percent(settings->musicVolume));
  if (engine::SceneObject* o = effectsLabel.get()) engine::setLabelText(*o, percent(settings->effectsVolume));
  if (const auto* platform = world().service<engine::Platform>(); platform && fullscreenButton) {
    const bool desktop = platform->kind == engine::PlatformKind::Desktop;
    fullscreenButton->setActive(desktop);
    showSwitch(fullscreenButton.get(), platform->isFullscreen());
  }
  if (const auto* touch = world().service<engine::TouchControls>())
    showSwitch(touchControlsButton.get(), touch->mode == engine::TouchControls::Mode::Shown);
}

void SettingsPanel::describe(engine::TypeInfo<SettingsPanel>& t) {
  t.name("SettingsPanel")
      .field("musicLabel", &SettingsPanel::musicLabel)
      .field("effectsLabel", &SettingsPanel::effectsLabel)
      .field("fullscreenButton", &SettingsPanel::fullscreenButton)
      .field("touchControlsButton", &SettingsPanel::touchControlsButton)
      .field("step", &SettingsPanel::step)
      .field("closeWhenGameRuns", &SettingsPanel::closeWhenGameRuns)
      .op("MusicUp", &SettingsPanel::MusicUp)
      .op("MusicDown", &SettingsPanel::MusicDown)
      .op("EffectsUp", &SettingsPanel::EffectsUp)
      .op("EffectsDown", &SettingsPanel::EffectsDown)
      .op("ToggleFullscreen", &SettingsPanel::ToggleFullscreen)
      .op("ToggleTouchControls", &SettingsPanel::ToggleTouchControls);
}
