#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

// The settings panel: music and effects volume in steps, fullscreen (desktop only: the button
// is hidden elsewhere) and the on-screen controls always shown or not. Every change goes to
// the PlayerSettings service, is applied at once and written to the player's settings file.
// Shows the volumes as percentages on its labels and each switch by its button's alpha
// (1 on, 0.5 off).
class SettingsPanel : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> musicLabel;
  engine::Ref<engine::SceneObject> effectsLabel;
  engine::Ref<engine::SceneObject> fullscreenButton;
  engine::Ref<engine::SceneObject> touchControlsButton;
  float step = 0.1f;
  // In the game: closes the panel when the game runs again (the pause key resumes from it).
  bool closeWhenGameRuns = false;

  void onActivate() override;
  void onFrame() override;
  void MusicUp();
  void MusicDown();
  void EffectsUp();
  void EffectsDown();
  void ToggleFullscreen();
  void ToggleTouchControls();

  static void describe(engine::TypeInfo<SettingsPanel>& t);

 private:
  void changeVolume(float& volume, float delta);
  void changed();
  void show();
};
