#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

// Adds a fixed number of coins to the stored balance when a button or animation event calls it.
class MoneyIncrease : public engine::Component {
 public:
  float AmountOfMoneyIncrease = 0.f;

  void MoneyIncrese();
  static void describe(engine::TypeInfo<MoneyIncrease>& t);
};
