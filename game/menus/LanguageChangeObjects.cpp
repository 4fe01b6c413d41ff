#include "game/menus/LanguageChangeObjects.h"

#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"

namespace {
void switchAll(const std::vector<engine::Ref<engine::SceneObject>>& objects, bool on) {
  // A set entry whose object is gone is skipped: the rest of the set still switches.
  for (const auto& o : objects)
    if (engine::SceneObject* target = o.get()) target->setActive(on);
}
}  // namespace

void LanguageChangeObjects::onFirstFrame() {
  const engine::PreferenceStore& prefs = world().require<engine::PreferenceStore>();
  if (!prefs.hasKey("Language")) return;
  const int language = prefs.getInt("Language");
  if (language == kArabic || language == kEnglish) show(language);
}

void LanguageChangeObjects::Arabic() {
  world().require<engine::PreferenceStore>().setInt("Language", kArabic);
  show(kArabic);
}

void LanguageChangeObjects::English() {
  world().require<engine::PreferenceStore>().setInt("Language", kEnglish);
  show(kEnglish);
}

void LanguageChangeObjects::show(int language) {
  // Off first, so an object listed in both sets ends up on.
  switchAll(language == kArabic ? EnglishObject : ArabicObject, false);
  switchAll(language == kArabic ? ArabicObject : EnglishObject, true);
}

void LanguageChangeObjects::describe(engine::TypeInfo<LanguageChangeObjects>& t) {
  t.name("LanguageChangeObjects")
      .field("ArabicObject", &LanguageChangeObjects::ArabicObject)
      .field("EnglishObject", &LanguageChangeObjects::EnglishObject)
      .op("Arabic", &LanguageChangeObjects::Arabic)
      .op("English", &LanguageChangeObjects::English);
}
