#include "game/menus/SceneLinkButton.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"

namespace Velorra {

void SceneLinkButton::onFirstFrame() {
  if (!soundSource && !soundSourceTag.empty()) soundSource.reset(world().findWithTag(soundSourceTag));
}

// Switching the object off ends its routines, and with them whatever was pending.
void SceneLinkButton::onDeactivate() { loadPending_ = restartPending_ = linkPending_ = false; }

void SceneLinkButton::click() { delayTime = static_cast<float>(time().unscaledTime); }

void SceneLinkButton::playClick() {
  engine::SceneObject* source = soundSource.get();
  if (!source || soundLoad.empty()) return;
  if (auto* audio = source->getComponent<engine::AudioSource>())
    audio->playOneShot(soundLoad);
  else
    log().warning(typeName() + ": click sound source '" + source->name + "' has no AudioSource");
}

void SceneLinkButton::LoadLevel() {
  click();
  if (!loadPending_) startRoutine(ExecuteLoadLevel());
  playClick();
}

void SceneLinkButton::RestartLevel() {
  click();
  if (!restartPending_) startRoutine(ExecuteRestartLevel());
  playClick();
}

void SceneLinkButton::LoadURL() {
  click();
  startLink();
  playClick();
}

void SceneLinkButton::startLink() {
  if (!linkPending_) startRoutine(ExecuteLoadURL());
}

bool SceneLinkButton::afterDeadline() const { return time().unscaledTime >= double(delayTime) + loadDelay; }

engine::Routine SceneLinkButton::ExecuteLoadLevel() {
  loadPending_ = true;
  while (!afterDeadline()) co_await engine::endOfFrame();
  loadPending_ = false;
  time().timeScale = 1.f;
  world().loadScene(levelName);
}

engine::Routine SceneLinkButton::ExecuteRestartLevel() {
  restartPending_ = true;
  while (!afterDeadline()) co_await engine::endOfFrame();
  restartPending_ = false;
  time().timeScale = 1.f;
  world().loadScene(world().sceneName());
}

// Waits at the end of frames like the loads (physics steps do not run while the game is
// paused), on the same unscaled clock, so actions of one click happen in one frame.
engine::Routine SceneLinkButton::ExecuteLoadURL() {
  linkPending_ = true;
  while (!afterDeadline()) co_await engine::endOfFrame();
  linkPending_ = false;
  time().timeScale = 1.f;
  world().require<engine::Platform>().openUrl(link());
}

}  // namespace Velorra
