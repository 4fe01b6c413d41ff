/*
 * Pauses by setting the shared time scale to 0 and resumes by writing the saved scale back.
 */
#include "game/menus/VLRPause.h"

#include "engine/core/Time.h"

namespace Velorra {

void VLRPause::onFirstFrame() {
  if (pauseOnStart) Pause();
}

// At scale 0.5, Pause saves 0.5 and sets 0, and Resume then gives 0.5 back.
void VLRPause::Pause() {
  // A second Pause keeps the scale from before the first.
  if (time().timeScale != 0.f) prevTimeScale = time().timeScale;
  time().timeScale = 0.f;
}

// Without an earlier Pause this writes the default 1.
void VLRPause::Resume() { time().timeScale = prevTimeScale; }

void VLRPause::describe(engine::TypeInfo<VLRPause>& t) {
  t.name("VLRPause", "Velorra")
      .state("prevTimeScale", &VLRPause::prevTimeScale)
      .field("pauseOnStart", &VLRPause::pauseOnStart)
      .op("Pause", &VLRPause::Pause)
      .op("Resume", &VLRPause::Resume);
}

}  // namespace Velorra
