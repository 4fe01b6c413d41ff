#pragma once
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeInfo.h"

namespace Velorra {

// What the scene buttons share: after `loadDelay` seconds of unscaled time (so they also work
// from a paused game) they load a scene, reload the active one or open a link, with a click sound.
// Every click moves the one deadline of all pending actions; an action already pending is not
// started twice, so a link opens once per deadline.
class SceneLinkButton : public engine::Component {
 public:
  bool Twitterboolonetimebutton = false;
  float loadDelay = 1.f;
  // Unscaled time of the latest click.
  float delayTime = 0.f;
  std::string levelName;
  engine::AudioClip soundLoad;
  std::string soundSourceTag = "GameController";
  engine::Ref<engine::SceneObject> soundSource;

  void onFirstFrame() override;
  void onDeactivate() override;

  void LoadLevel();
  void RestartLevel();
  void LoadURL();

  engine::Routine ExecuteLoadLevel();
  engine::Routine ExecuteRestartLevel();
  engine::Routine ExecuteLoadURL();

 protected:
  // The link the link actions open.
  virtual const std::string& link() const = 0;
  // Notes the click time (the shared deadline).
  void click();
  void playClick();
  void startLink();

  template <class C>
  static void describeCommon(engine::TypeInfo<C>& t);

 private:
  bool afterDeadline() const;
  bool loadPending_ = false, restartPending_ = false, linkPending_ = false;
};

template <class C>
void SceneLinkButton::describeCommon(engine::TypeInfo<C>& t) {
  using Op = void (C::*)();
  using RoutineOp = engine::Routine (C::*)();
  t.field("Twitterboolonetimebutton", &C::Twitterboolonetimebutton)
      .field("loadDelay", &C::loadDelay)
      .state("delayTime", &C::delayTime)
      .field("levelName", &C::levelName)
      .field("soundLoad", &C::soundLoad)
      .field("soundSourceTag", &C::soundSourceTag)
      .field("soundSource", &C::soundSource)
      .op("LoadLevel", static_cast<Op>(&C::LoadLevel))
      .op("RestartLevel", static_cast<Op>(&C::RestartLevel))
      .op("LoadURL", static_cast<Op>(&C::LoadURL))
      .op("ExecuteLoadLevel", static_cast<RoutineOp>(&C::ExecuteLoadLevel))
      .op("ExecuteRestartLevel", static_cast<RoutineOp>(&C::ExecuteRestartLevel))
      .op("ExecuteLoadURL", static_cast<RoutineOp>(&C::ExecuteLoadURL));
}

}  // namespace Velorra
