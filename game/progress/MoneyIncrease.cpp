/*
 * Each call reads the float stored under "Money", adds the component's configured amount and
 * writes the sum back, so a negative amount lowers the balance.
 */
#include "game/progress/MoneyIncrease.h"

#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"

void MoneyIncrease::MoneyIncrese() {
  auto& prefs = world().require<engine::PreferenceStore>();
  prefs.setFloat("Money", prefs.getFloat("Money") + AmountOfMoneyIncrease);
}

void MoneyIncrease::describe(engine::TypeInfo<MoneyIncrease>& t) {
  t.name("MoneyIncrease")
      .field("AmountOfMoneyIncrease", &MoneyIncrease::AmountOfMoneyIncrease, -1e9f, 1e9f)
      .op("MoneyIncrese", &MoneyIncrease::MoneyIncrese);
}
