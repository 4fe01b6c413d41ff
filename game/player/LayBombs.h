#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TemplateRef.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/TextLabel.h"

// The hero's bombs: the touch button "Fire22" lays one bomb at the hero while it carries any and
// no laid bomb is still in play. Bomb crates add to the count.
class LayBombs : public engine::Component {
 public:
  // A laid bomb is still in play; no second bomb is laid meanwhile. Cleared by the bomb's blast,
  // and whenever the laid bomb leaves play some other way (kill zone, destruction, switched off).
  bool bombLaid = false;
  // Bombs the hero carries.
  int bombCount = 0;
  // Played once at the hero when a bomb is laid.
  engine::AudioClip bombsAway;
  // The bomb template (carries Bomb).
  engine::TemplateRef bomb;
  // Bomb indicator: shown by a bomb crate, hidden when a bomb is laid.
  engine::Ref<engine::SceneObject> bombHUD;
  // Label showing the bomb count (optional).
  engine::Ref<engine::TextLabel> bombCountText;

  LayBombs();
  void onFirstFrame() override;
  void onFrame() override;
  // Adds bombs (crates) and shows the indicator.
  void addBombs(int count);

  static void describe(engine::TypeInfo<LayBombs>& t);

 private:
  void showCount();

  engine::Ref<engine::SceneObject> laidBomb_;
  int shownCount_ = -1;
};
