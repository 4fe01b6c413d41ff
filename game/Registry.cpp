#include "game/Registry.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/OnScreenButton.h"
#include "engine/input/OnScreenJoystick.h"
#include "engine/ui/Text.h"
#include "game/progress/Score.h"
#include "game/progress/ScoreShadow.h"
#include "game/progress/VLRGameController.h"

// The one list of component types, one line each.
void registerAllTypes(engine::TypeRegistry& r) {
  // engine
  r.add<engine::Animator>();
  r.add<engine::AudioSource>();
  r.add<engine::OnScreenButton>();
  r.add<engine::OnScreenJoystick>();
  r.add<engine::Text>();
  r.add<engine::ScreenText>();
  // progress
  r.add<Score>();
  r.add<ScoreShadow>();
  r.add<Velorra::VLRGameController>();
}
