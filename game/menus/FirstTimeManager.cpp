/*
 * The stored key decides: if "FirstTime" is absent on the first frame, it is written and the panel
 * opens. ResetVoid deletes the key but leaves the panel as it is.
 */
#include "game/menus/FirstTimeManager.h"

#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"

void FirstTimeManager::onFirstFrame() {
  engine::PreferenceStore& prefs = world().require<engine::PreferenceStore>();
  if (prefs.hasKey("FirstTime")) return;
  prefs.setInt("FirstTime", 1);
  ShowHelp();
}

// Leaves the key alone, so help can be opened again at will.
void FirstTimeManager::ShowHelp() { HelpPanel->setActive(true); }

void FirstTimeManager::ResetVoid() { world().require<engine::PreferenceStore>().deleteKey("FirstTime"); }

void FirstTimeManager::describe(engine::TypeInfo<FirstTimeManager>& t) {
  t.name("FirstTimeManager")
      .field("HelpPanel", &FirstTimeManager::HelpPanel)
      .op("ShowHelp", &FirstTimeManager::ShowHelp)
      .op("ResetVoid", &FirstTimeManager::ResetVoid);
}
