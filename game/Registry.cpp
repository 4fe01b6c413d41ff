#include "game/Registry.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/OnScreenButton.h"
#include "engine/input/OnScreenJoystick.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/progress/Score.h"
#include "game/progress/ScoreShadow.h"
#include "game/progress/VLRGameController.h"

// The one list of component types, one line each.
void registerAllTypes(engine::TypeRegistry& r) {
  // engine
  r.add<engine::Animation>();
  r.add<engine::Animator>();
  r.add<engine::AudioSource>();
  r.add<engine::OnScreenButton>();
  r.add<engine::OnScreenJoystick>();
  r.add<engine::Camera>();
  r.add<engine::ParticleSystem>();
  r.add<engine::SpriteRenderer>();
  r.add<engine::TrailRenderer>();
  r.add<engine::Button>();
  r.add<engine::Canvas>();
  r.add<engine::CanvasGroup>();
  r.add<engine::EventSystem>();
  r.add<engine::GridLayout>();
  r.add<engine::Image>();
  r.add<engine::RectTransform>();
  r.add<engine::Text>();
  r.add<engine::ScreenText>();
  // progress
  r.add<Score>();
  r.add<ScoreShadow>();
  r.add<Velorra::VLRGameController>();
}
