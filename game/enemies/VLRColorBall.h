#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TemplateRef.h"
#include "engine/core/TypeInfo.h"

namespace Velorra {

// A ball that hands its colour indexes to the first matching object that touches it
// ("RandomColor" with possibleColors, to whoever listens), then switches itself off.
class VLRColorBall : public engine::Component {
 public:
  std::vector<int> possibleColors;
  std::string touchTargetTag = "Player";
  // Spawned at the ball's position when touched; may be empty.
  engine::TemplateRef pickupEffect;

  void onTriggerEnter(const engine::Contact2D& contact) override;

  static void describe(engine::TypeInfo<VLRColorBall>& t);

 private:
  bool isTouched = false;
};

}  // namespace Velorra
