#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

// Shows the stored coin balance ("Money", whole coins) in the label on its own object, so coins
// a rewarded advert adds show up in the frame they arrive.
class MoneyLabel : public engine::Component {
 public:
  void onFrame() override;

  static void describe(engine::TypeInfo<MoneyLabel>& t);

 private:
  long long shown_ = -1;
  bool first_ = true;
};
