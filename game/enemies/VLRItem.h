#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TemplateRef.h"
#include "engine/core/TypeInfo.h"
#include "game/enemies/TouchFunction.h"

namespace Velorra {

// A touchable level item (a coin): the first collider tagged touchTargetTag that enters its
// trigger picks it up, which sends its messages in order, spawns the effect and removes it.
class VLRItem : public engine::Component {
 public:
  std::string touchTargetTag = "Player";
  std::vector<Types::TouchFunction> touchFunctions;
  // Spawned at the item's position on pickup; may be empty.
  engine::TemplateRef pickupEffect;
  bool removeOnPickup = true;
  // Played on pickup: through the sound source of soundSource when that is set, otherwise at
  // the item's position.
  engine::AudioClip soundPickup;

  void onTriggerEnter(const engine::Contact2D& contact) override;

  static void describe(engine::TypeInfo<VLRItem>& t);

 private:
  bool isPickedUp = false;
  engine::Ref<engine::SceneObject> soundSource;
};

}  // namespace Velorra
