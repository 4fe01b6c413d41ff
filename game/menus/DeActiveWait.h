#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

// Counted from the first frame of each activation: after DeActivetime seconds of game time
// either switches its own object off (Activater clear) or switches ObjectActivate on, and keeps
// switching it on every frame in which game time runs (Activater set), so it cannot stay off.
// One wait per activation: a pause costs nothing however long it lasts.
class DeActiveWait : public engine::Component {
 public:
  // Seconds of game time.
  float DeActivetime = 0.f;
  bool Activater = false;
  engine::Ref<engine::SceneObject> ObjectActivate;

  void onFrame() override;
  void onDeactivate() override;
  // The wait of one activation, started on its first frame.
  engine::Routine DeActiviate();

  static void describe(engine::TypeInfo<DeActiveWait>& t);

 private:
  bool waiting_ = false;
};
