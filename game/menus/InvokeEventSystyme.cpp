/*
 * Keeps no record of earlier runs: each VoidEvent call hands the current list to the engine again.
 */
#include "game/menus/InvokeEventSystyme.h"

void InvokeEventSystyme::VoidEvent() { engine::BoundAction::invokeAll(FirstEvent, world(), this); }

void InvokeEventSystyme::describe(engine::TypeInfo<InvokeEventSystyme>& t) {
  t.name("InvokeEventSystyme")
      .field("FirstEvent", &InvokeEventSystyme::FirstEvent)
      .op("VoidEvent", &InvokeEventSystyme::VoidEvent);
}
