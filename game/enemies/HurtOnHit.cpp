/*
 * A trigger contact counts when the other object's exact name is in the list; the configured
 * message then goes to this component's own object. The content check confirms beforehand that
 * some component there has an operation of that name.
 */
#include "game/enemies/HurtOnHit.h"

#include <algorithm>

#include "engine/core/ContentCheck.h"
#include "engine/core/World.h"

void HurtOnHit::onTriggerEnter(const engine::Contact2D& contact) {
  if (message.empty() || std::find(hitBy.begin(), hitBy.end(), contact.otherObject->name) == hitBy.end()) return;
  world().sendMessage(object(), message);
}

void HurtOnHit::onCheck(engine::ContentCheck& check) const {
  if (message.empty()) check.warning(*this, "message", "is empty: hits do nothing");
  if (hitBy.empty()) check.warning(*this, "hitBy", "is empty: nothing hurts this object");
  // The empty message has its warning already; looking it up as an operation would only add a
  // second report.
  if (message.empty()) return;
  for (const auto& c : object().components())
    if (c->type().findOp(message)) return;
  check.error(*this, "message", "'" + message + "' is no operation of a component on '" + object().name + "'");
}

void HurtOnHit::describe(engine::TypeInfo<HurtOnHit>& t) {
  t.name("HurtOnHit").field("hitBy", &HurtOnHit::hitBy).field("message", &HurtOnHit::message);
}
