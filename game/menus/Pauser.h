#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

// A marker with no behaviour of its own; scenes use it to tag objects of the pause set-up.
class Pauser : public engine::Component {
 public:
  static void describe(engine::TypeInfo<Pauser>& t);
};
