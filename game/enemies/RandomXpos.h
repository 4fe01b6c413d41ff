#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

// Puts its object at a world x drawn from [dropRangeLeft, dropRangeRight] each time the object
// is switched on, keeping y and z.
class RandomXpos : public engine::Component {
 public:
  void onActivate() override;

  static void describe(engine::TypeInfo<RandomXpos>& t);

 private:
  float dropRangeLeft = 0.f;
  float dropRangeRight = 0.f;
};
