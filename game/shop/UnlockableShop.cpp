/*
 * Runs a shop from its content to a purchase. onFrame builds one button per item on its first
 * pass, then keeps moneyLeft and the stored balance in step; TryUnlock buys or selects the item
 * behind the currently selected button. Ownership, balance and choice live in the PreferenceStore,
 * and the fields here mirror them. A shop kept across a scene load takes over the interface of a
 * newly created one and rebuilds on its next frame. The content's starting values are held back so
 * that a store reset can return to them.
 */
#include "game/shop/UnlockableShop.h"

#include <array>
#include <cstdio>
#include <string_view>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ContentCheck.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/shop/PlayerPart.h"

namespace Velorra {

namespace {

// The keys the game stores for itself: an item named like one would read and write it.
constexpr std::array<std::string_view, 21> kStoredKeys{"skullsCollected",
                                                       "currentLevel",
                                                       "Death1",
                                                       "SentryLevel",
                                                       "WaterLevel",
                                                       "UAVLevel",
                                                       "spaceLevel",
                                                       "Money",
                                                       "PlayerBodyIndex",
                                                       "PlayerFaceIndex",
                                                       "PlayerHatIndex",
                                                       "PlayerShoesIndex",
                                                       "PlayerHandlIndex",
                                                       "PlayerHandrIndex",
                                                       "characterselction",
                                                       "SoundVolume",
                                                       "MusicVolume",
                                                       "Language",
                                                       "FirstTime",
                                                       "T",
                                                       "Tip"};

// The length is tested first: for a name of 3 letters and an ending of 9, 3 - 9 would wrap around
// and substr would throw.
bool endsWith(std::string_view s, std::string_view end) {
  return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

bool sameKind(const engine::SceneObject& o, const engine::Component& shop) {
  for (const auto& c : o.components())
    if (&c->type() == &shop.type() && !c->isDestroyed()) return true;
  return false;
}

// Points the clicks of every button under `root` that go to another shop of this kind at `to`.
void retargetClicks(engine::SceneObject& root, engine::SceneObject& to, const engine::Component& shop) {
  for (engine::Button* b : root.getComponents<engine::Button>())
    for (engine::BoundAction& a : b->onClick)
      if (a.target.get() && a.target.get() != &to && sameKind(*a.target, shop)) a.target.reset(&to);
  for (const auto& child : root.children()) retargetClicks(*child, to, shop);
}

}  // namespace

// Looks for a shop of exactly this type on an object already kept across loads. With none found,
// this shop stays and onFirstFrame tries to make it the kept one.
void UnlockableShop::onCreate() {
  UnlockableShop* survivor = nullptr;
  world().forEachObject([&](engine::SceneObject& o) {
    if (survivor || &o == &object() || !o.isKeptOnLoad() || o.isDestroyPending()) return;
    for (const auto& c : o.components())
      if (&c->type() == &type() && !c->isDestroyed()) survivor = static_cast<UnlockableShop*>(c.get());
  });
  if (!survivor) return;
  survivor->adoptInterface(*this);
  object().setActive(false);
  world().destroy(&object());
}

// Old buttons are destroyed before items is overwritten, since their references sit in that list.
// The balance, its content value and the reset count stay the survivor's own.
void UnlockableShop::adoptInterface(UnlockableShop& newcomer) {
  for (Types::Unlockable& item : items)
    if (item.buttonObject.get()) world().destroy(item.buttonObject.get());
  moneyText = newcomer.moneyText;
  moneyTextx = newcomer.moneyTextx;
  defaultButton = newcomer.defaultButton;
  items = newcomer.items;
  selectAnimation = newcomer.selectAnimation;
  unlockAnimation = newcomer.unlockAnimation;
  errorAnimation = newcomer.errorAnimation;
  soundSelect = newcomer.soundSelect;
  soundUnlock = newcomer.soundUnlock;
  soundError = newcomer.soundError;
  soundSourceTag = newcomer.soundSourceTag;
  contentLockStates_.clear();
  for (const Types::Unlockable& item : items) contentLockStates_.push_back(item.lockState);
  // The new template may carry clicks bound to the newcomer's object, which is about to be
  // destroyed. They are moved before buildButtons copies the template, so that the copies call the
  // survivor.
  if (defaultButton.get()) retargetClicks(*defaultButton, object(), *this);
  built_ = false;
}

// Saves the balance and lock states before onFrame and refresh() replace them with stored ones;
// takeReset has no other source for the content's values.
void UnlockableShop::onFirstFrame() {
  contentMoney_ = moneyLeft;
  contentLockStates_.clear();
  for (const Types::Unlockable& item : items) contentLockStates_.push_back(item.lockState);
  seenResets_ = world().require<engine::PreferenceStore>().resetCount();
  if (object().parent()) {
    log().warning(typeName() + " on '" + object().path() + "' is not a root object and cannot survive scene loads");
  } else {
    world().keepOnLoad(&object());
  }
}

void UnlockableShop::buildButtons() {
  // Set up front, so a shop without a template or items does not try again every frame.
  built_ = true;
  soundSource.reset(world().findWithTag(soundSourceTag));
  engine::SceneObject* templ = defaultButton.get();
  if (templ && !items.empty()) {
    engine::SceneObject* grid = templ->parent();
    for (Types::Unlockable& item : items) {
      engine::SceneObject* copy = world().copyObject(*templ, grid);
      // Named after its item, so dumps and scripts tell the buttons apart.
      if (copy && !item.name.empty()) copy->name = item.name;
      item.buttonObject.reset(copy);
    }
    // The grid's rectangle is as tall as its rows, so a scrolling area can show them all.
    if (grid) {
      auto* layout = grid->getComponent<engine::GridLayout>();
      auto* rect = grid->getComponent<engine::RectTransform>();
      if (layout && rect) rect->sizeDelta = {0.f, layout->heightFor(static_cast<int>(items.size()))};
    }
    templ->setActive(false);
  }
  refresh();
}

void UnlockableShop::refresh() {
  auto& prefs = world().require<engine::PreferenceStore>();
  for (Types::Unlockable& item : items) {
    // The present lockState is the fallback, so an item with no stored key keeps the ownership it
    // has in memory.
    item.lockState = prefs.getInt(item.name, item.lockState);
    if (item.buttonObject.get()) fillButton(item, *item.buttonObject);
  }
}

void UnlockableShop::takeReset() {
  auto& prefs = world().require<engine::PreferenceStore>();
  seenResets_ = prefs.resetCount();
  // Everything stored is gone: start again from the content's balance and ownership.
  moneyLeft = contentMoney_;
  // Must happen before refresh(), whose fallback is the lockState in memory: an item bought before
  // the reset, with 1 in memory and no key left, would otherwise stay owned.
  for (std::size_t i = 0; i < items.size() && i < contentLockStates_.size(); ++i)
    items[i].lockState = contentLockStates_[i];
  refresh();
}

void UnlockableShop::onFrame() {
  if (!built_) buildButtons();
  auto& prefs = world().require<engine::PreferenceStore>();
  // A reset is handled before the balance is read, because moneyLeft is the fallback for a missing
  // key. With a content balance of 100 and nothing stored, the read yields 100 and the write
  // stores it.
  if (prefs.resetCount() != seenResets_) takeReset();
  moneyLeft = prefs.getFloat("Money", moneyLeft);
  prefs.setFloat("Money", moneyLeft);
  showMoney();
}

void UnlockableShop::showMoney() {
  for (engine::SceneObject* label : {moneyText.get(), moneyTextx.get()})
    if (label) engine::setLabelText(*label, priceText(moneyLeft));
}

// The pointer leads into items, so it holds only until that list is replaced, as adoptInterface
// does. With three items, a stored 2 gives the last, while 3 or -1 gives the first.
const Types::Unlockable* UnlockableShop::chosenItem() const {
  if (items.empty()) return nullptr;
  const int p = world().require<engine::PreferenceStore>().getInt(selectionKey());
  return p >= 0 && static_cast<std::size_t>(p) < items.size() ? &items[static_cast<std::size_t>(p)] : &items.front();
}

// The order matters: dressing reads the stored choice, and onChosen may delete keys that dressing
// looks at, as the body shop does with the hands.
void UnlockableShop::choose(int position) {
  world().require<engine::PreferenceStore>().setInt(selectionKey(), position);
  onChosen();
  PlayerPart::dressAll(world());
}

void UnlockableShop::TryUnlock() {
  engine::EventSystem* events = engine::EventSystem::current(world());
  currentSelection.reset(events ? events->currentSelectedGameObject() : nullptr);
  // An item without a button holds null, which would equal an empty selection in the comparison
  // below and then be dereferenced.
  if (!currentSelection.get()) return;
  auto& prefs = world().require<engine::PreferenceStore>();
  for (std::size_t i = 0; i < items.size(); ++i) {
    Types::Unlockable& item = items[i];
    engine::SceneObject* button = item.buttonObject.get();
    if (button != currentSelection.get()) continue;
    auto* anim = button->getComponent<engine::Animation>();
    // A click during the button's running animation is dropped whole: nothing is bought, chosen or
    // played.
    if (anim && anim->isPlaying()) return;
    index = static_cast<int>(i);
    const engine::AudioClip* sound = nullptr;
    if (item.lockState > 0) {
      if (anim && !selectAnimation.empty()) {
        anim->Stop();
        anim->play(selectAnimation.name);
      }
      choose(index);
      sound = &soundSelect;
    } else {
      // The balance as stored now: a change earlier in this frame counts.
      moneyLeft = prefs.getFloat("Money", moneyLeft);
      // Coins must remain after paying: with 500 stored, a price of 499 goes through and a price
      // of 500 takes the error branch.
      if (moneyLeft - item.price > 0.f) {
        if (anim && !unlockAnimation.empty()) anim->play(unlockAnimation.name);
        item.lockState = 1;
        prefs.setInt(item.name, 1);
        moneyLeft -= item.price;
        prefs.setFloat("Money", moneyLeft);
        choose(index);
        for (const char* child : purchasedChildren())
          if (engine::SceneObject* c = button->find(child)) c->setActive(true);
        // Runs after lockState became 1, so the refilled button loses its price.
        fillButton(item, *button);
        showMoney();
        sound = &soundUnlock;
      } else {
        if (anim && !errorAnimation.empty()) anim->play(errorAnimation.name);
        sound = &soundError;
      }
    }
    if (soundSource.get() && !sound->empty())
      if (auto* source = soundSource->getComponent<engine::AudioSource>()) source->playOneShot(*sound);
    return;
  }
}

// Changes the store alone: with 120 stored it writes 620, and moneyLeft and the labels follow on
// the next onFrame.
void UnlockableShop::MoneyIncrease() {
  auto& prefs = world().require<engine::PreferenceStore>();
  prefs.setFloat("Money", prefs.getFloat("Money", moneyLeft) + 500.f);
}

void UnlockableShop::showIcon(engine::SceneObject& button, const char* child, const engine::SpriteRef& sprite) {
  button.require(child).requireComponent<engine::Image>().sprite = sprite;
}

void UnlockableShop::showText(engine::SceneObject& button, const char* child, const std::string& text) {
  engine::setLabelText(button.require(child), text);
}

// Keeps up to seven significant digits and drops trailing zeros: 1500 gives "1500" and 0.5 gives
// "0.5", while 12345678 turns to an exponent, "1.234568e+07".
std::string UnlockableShop::priceText(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
  return text;
}

// Item names double as store keys, so an empty name or one that belongs to another stored value is
// reported against its place in the list, such as "playerHats[2].name".
void UnlockableShop::onCheck(engine::ContentCheck& check) const {
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::string& name = items[i].name;
    const std::string field = std::string(listName()) + "[" + std::to_string(i) + "].name";
    if (name.empty()) {
      check.error(*this, field, "an item needs a name: it is the key its ownership is stored under");
      continue;
    }
    bool taken = endsWith(name, "HighScore");
    for (std::string_view key : kStoredKeys) taken = taken || name == key;
    if (taken) check.error(*this, field, "'" + name + "' is a key the game stores for itself");
  }
  if (!items.empty() && !defaultButton.get())
    check.error(*this, "defaultButton", "a shop with items needs a template button");
}

}  // namespace Velorra
