#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics2d/Rigidbody2D.h"

// Sends its body along the object's facing direction on its first frame.
class BulletPew : public engine::Component {
 public:
  float speed = 0.f;
  engine::Ref<engine::Rigidbody2D> rb;

  void onFirstFrame() override;

  static void describe(engine::TypeInfo<BulletPew>& t);
};
