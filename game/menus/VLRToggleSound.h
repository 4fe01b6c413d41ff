#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

namespace Velorra::Types {

// The sound button: switches the effects on or off, stores the choice and shows it by the
// button's alpha (1 on, 0.5 off). Off sets the controlled source's volume to 0 and mutes the
// mixer's effects group, so one-shots played at a world position go quiet too.
class VLRToggleSound : public engine::Component {
 public:
  std::string soundObjectTag = "Sound";
  engine::Ref<engine::SceneObject> soundObject;
  std::string playerPref = "SoundVolume";
  // 1 on, 0 off.
  float currentState = 1.f;

  void onCreate() override;
  // The sound object it switches (its field, else the file's first object with the tag) carries
  // an AudioSource.
  void onCheck(engine::ContentCheck& check) const override;
  void ToggleSound();

  static void describe(engine::TypeInfo<VLRToggleSound>& t);

 private:
  void findSoundObject();
  void apply();
};

}  // namespace Velorra::Types
