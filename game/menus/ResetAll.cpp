/*
 * Clears the whole preference store, including "Language" and "FirstTime"; the player's settings
 * file is separate and stays.
 */
#include "game/menus/ResetAll.h"

#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"

void ResetAll::Resett() {
  world().require<engine::PreferenceStore>().deleteAll();
  log().info("ResetAll: stored progress deleted");
}

void ResetAll::describe(engine::TypeInfo<ResetAll>& t) { t.name("ResetAll").op("Resett", &ResetAll::Resett); }
