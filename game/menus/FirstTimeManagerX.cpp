/*
 * The first frame sets the panel on or off from the presence of the key; its value is not looked
 * at.
 */
#include "game/menus/FirstTimeManagerX.h"

#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"

void FirstTimeManagerX::onFirstFrame() {
  HelpPanel->setActive(!world().require<engine::PreferenceStore>().hasKey(StoredKeyName));
}

// Only writes the key and leaves the panel's state alone, so closing it now takes a separate
// action.
void FirstTimeManagerX::Pressed() { world().require<engine::PreferenceStore>().setInt(StoredKeyName, 1); }

void FirstTimeManagerX::ResetVoid() { world().require<engine::PreferenceStore>().deleteKey(StoredKeyName); }

void FirstTimeManagerX::describe(engine::TypeInfo<FirstTimeManagerX>& t) {
  t.name("FirstTimeManagerX")
      .field("HelpPanel", &FirstTimeManagerX::HelpPanel)
      .field("StoredKeyName", &FirstTimeManagerX::StoredKeyName)
      .op("Pressed", &FirstTimeManagerX::Pressed)
      .op("ResetVoid", &FirstTimeManagerX::ResetVoid);
}
