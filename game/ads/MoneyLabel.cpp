#include "game/ads/MoneyLabel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/TextLabel.h"

void MoneyLabel::onFrame() {
  const float money = world().require<engine::PreferenceStore>().getFloat("Money", 0.f);
  // Held within range before the conversion, so any stored value gives a defined number.
  const long long coins = std::isfinite(money) ? (long long)std::clamp(std::floor(double(money)), -1e15, 1e15) : 0;
  if (!first_ && coins == shown_) return;
  first_ = false;
  shown_ = coins;
  engine::setLabelText(object(), std::to_string(coins));
}

void MoneyLabel::describe(engine::TypeInfo<MoneyLabel>& t) { t.name("MoneyLabel"); }
