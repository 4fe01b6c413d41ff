/*
 * Holds one on/off state and pushes it to the preference store, the button image, the sound
 * object's source and the mixer's effects group. Start-up takes the state from the stored
 * preference, else from the source's volume, else from the field, and then runs apply. Each toggle
 * flips the state and runs apply again, so apply is the one place where the outputs are brought in
 * line.
 */
#include "game/menus/VLRToggleSound.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ContentCheck.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Image.h"

namespace Velorra::Types {

void VLRToggleSound::findSoundObject() {
  // A reference that is already set wins. The tag is tried only while it is empty, and again at
  // each apply, so a sound object that appears later is still picked up.
  if (!soundObject && !soundObjectTag.empty()) soundObject.reset(world().findWithTag(soundObjectTag));
}

void VLRToggleSound::onCreate() {
  findSoundObject();
  float start = currentState;
  const engine::PreferenceStore& prefs = world().require<engine::PreferenceStore>();
  if (prefs.hasKey(playerPref))
    start = prefs.getFloat(playerPref, 1.f);
  else if (engine::SceneObject* o = soundObject.get(); o && o->getComponent<engine::AudioSource>())
    start = o->getComponent<engine::AudioSource>()->volume;
  // On or off, whatever volume was stored or set on the source (a broken value counts as on).
  if (!std::isfinite(start)) start = 1.f;
  // A stored 0.3 becomes 1, while -2 is clamped to 0 and stays off.
  currentState = std::clamp(start, 0.f, 1.f) > 0.f ? 1.f : 0.f;
  // This also writes the preference, so the first run already leaves a stored choice behind.
  apply();
}

void VLRToggleSound::onCheck(engine::ContentCheck& check) const {
  const engine::SceneObject* sound = soundObject.get();
  std::string field = "soundObject";
  if (!sound && !soundObjectTag.empty()) {
    // A tagged object of another file (one kept across scenes) is looked for at run time.
    const auto tagged = check.findAllWithTag(soundObjectTag);
    if (!tagged.empty()) sound = tagged.front();
    field = "soundObjectTag";
  }
  // Finding no object is not an error; only one that is found without a source is reported.
  if (sound && !sound->getComponent<engine::AudioSource>())
    check.error(*this, field, "object '" + sound->name + "' has no AudioSource to switch");
}

void VLRToggleSound::ToggleSound() {
  currentState = currentState > 0.f ? 0.f : 1.f;
  apply();
}

void VLRToggleSound::apply() {
  findSoundObject();
  world().require<engine::PreferenceStore>().setFloat(playerPref, currentState);
  // The image and the mixer may be absent, but the preference store and a found object's
  // AudioSource are required.
  if (auto* image = object().getComponent<engine::Image>()) image->color.a = currentState == 1.f ? 1.f : 0.5f;
  if (engine::SceneObject* o = soundObject.get()) o->requireComponent<engine::AudioSource>().volume = currentState;
  if (auto* audio = world().service<engine::AudioMixer>()) audio->mixer().setGroupMuted("effects", currentState == 0.f);
}

void VLRToggleSound::describe(engine::TypeInfo<VLRToggleSound>& t) {
  t.name("VLRToggleSound", "Velorra.Types")
      .field("soundObjectTag", &VLRToggleSound::soundObjectTag)
      .field("soundObject", &VLRToggleSound::soundObject)
      .field("playerPref", &VLRToggleSound::playerPref)
      .state("currentState", &VLRToggleSound::currentState)
      .op("ToggleSound", &VLRToggleSound::ToggleSound);
}

}  // namespace Velorra::Types
