#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

namespace engine {
class AudioSource;
class SceneObject;
}  // namespace engine

// Sells the upgrade steps of the support weapons. The twelve upgrade buttons are bound to
// upgradeItem with their prices; the pressed button (the interface selection) tells which group
// and step is bought. The step must be the next one of its group, and only a step applied costs.
class BuyUpgrade : public engine::Component {
 public:
  void onFirstFrame() override;
  void upgradeItem(int price);
  // Adds one step to the remembered key and updates the screen; no price or order test.
  void upgradeTheItem();

  static void describe(engine::TypeInfo<BuyUpgrade>& t);

 private:
  engine::SceneObject* selection() const;

  std::string upgradedItem;
  engine::Ref<engine::AudioSource> audioData;
};
