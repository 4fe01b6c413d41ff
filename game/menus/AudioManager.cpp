/*
 * Mirrors the game controller's state into the mixer service. onCreate looks the controller up
 * once; onFrame pushes the volumes, then compares "paused or game over" with pausebool and calls
 * Pausevoid or Resumevoid only when the two differ. With no controller the game counts as running.
 * The codec at the end converts the settings record to and from JSON.
 */
#include "game/menus/AudioManager.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/World.h"

void AudioManager::onCreate() {
  controller_.setLabel("GameController");
  if (engine::SceneObject* gc = world().findWithTag("GameController"))
    controller_.reset(gc->getComponent<Velorra::VLRGameController>());
  // The name is only checked here: volumes and snapshots go to the mixer service whatever it says.
  if (!Audiozzz.AM.empty() && Audiozzz.AM != "main")
    log().warning("AudioManager: no mixer called '" + Audiozzz.AM + "'; the game's mixer is 'main'");
}

void AudioManager::onFirstFrame() {
  // The mixer outlives scenes: one left paused by a game-over panel plays normally again here.
  Resumevoid();
}

void AudioManager::onFrame() {
  auto* audio = world().service<engine::AudioMixer>();
  // Leaves pausebool untouched, so a pause that begins without a mixer is still applied on the
  // first frame one is available.
  if (!audio) return;
  audio->setFloat("MasterVolGroups", Audiozzz.MasterVol);
  audio->setFloat("MusicVolGroups", Audiozzz.MusicVol);
  audio->setFloat("SfxVolGroups", Audiozzz.SfxVol);
  const Velorra::VLRGameController* gc = controller_.get();
  const bool gamePaused = gc && (gc->isPaused || gc->isGameOver);
  if (gamePaused && !pausebool) {
    pausebool = true;
    Pausevoid();
  } else if (!gamePaused && pausebool) {
    pausebool = false;
    Resumevoid();
  }
}

void AudioManager::Pausevoid() {
  if (auto* audio = world().service<engine::AudioMixer>()) audio->transitionTo(Audiozzz.Snap_Pause, 0.f);
}

void AudioManager::Resumevoid() {
  if (auto* audio = world().service<engine::AudioMixer>()) audio->transitionTo(Audiozzz.Snap_Main, 0.f);
  if (PauseText) PauseText->setActive(false);
}

void AudioManager::describe(engine::TypeInfo<AudioManager>& t) {
  t.name("AudioManager")
      .field("Audiozzz", &AudioManager::Audiozzz)
      .field("PauseText", &AudioManager::PauseText)
      .state("pausebool", &AudioManager::pausebool);
}

namespace engine {

// A key left out keeps the value v already holds; an unknown key or an unreadable value throws.
void FieldCodec<AudioManager::Audi0>::read(const nlohmann::json& j, AudioManager::Audi0& v, LoadContext& ctx) {
  if (!j.is_object()) throw FieldError("expected an object, got " + jsonKind(j));
  for (const auto& [key, value] : j.items()) {
    try {
      if (key == "AM")
        FieldCodec<std::string>::read(value, v.AM, ctx);
      else if (key == "Snap_Main")
        FieldCodec<std::string>::read(value, v.Snap_Main, ctx);
      else if (key == "Snap_Pause")
        FieldCodec<std::string>::read(value, v.Snap_Pause, ctx);
      else if (key == "MasterVol")
        FieldCodec<float>::read(value, v.MasterVol, ctx);
      else if (key == "MusicVol")
        FieldCodec<float>::read(value, v.MusicVol, ctx);
      else if (key == "SfxVol")
        FieldCodec<float>::read(value, v.SfxVol, ctx);
      else
        throw FieldError("unknown entry (expected AM, Snap_Main, Snap_Pause, MasterVol, MusicVol, SfxVol)");
    } catch (const FieldError& e) {
      // Puts the key in front of the inner message, so the error names the entry at fault.
      throw FieldError("'" + key + "': " + e.what());
    }
  }
  // Checked after the loop, so names the JSON left out are tested too; an empty name is refused.
  for (const std::string* snapshot : {&v.Snap_Main, &v.Snap_Pause})
    if (*snapshot != "main" && *snapshot != "pause")
      throw FieldError("unknown snapshot '" + *snapshot + "' (the mixer has 'main' and 'pause')");
}

// Writes all six entries, under the same keys that read accepts.
nlohmann::json FieldCodec<AudioManager::Audi0>::write(const AudioManager::Audi0& v) {
  return {{"AM", v.AM},
          {"Snap_Main", v.Snap_Main},
          {"Snap_Pause", v.Snap_Pause},
          {"MasterVol", v.MasterVol},
          {"MusicVol", v.MusicVol},
          {"SfxVol", v.SfxVol}};
}

}  // namespace engine
