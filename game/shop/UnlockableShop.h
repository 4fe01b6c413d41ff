#pragma once
#include <string>
#include <vector>

#include "engine/anim/AnimationClipRef.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "game/shop/Unlockable.h"

namespace Velorra {

// What the six shops share: a list of items shown as copies of a template button in a grid,
// bought with the stored coins and chosen by position. The shop object survives scene loads so
// the hero's appearance components find its list; a shop arriving with the menu again hands
// its new buttons to the survivor of its kind and goes.
class UnlockableShop : public engine::Component {
 public:
  float moneyLeft = 0.f;
  engine::Ref<engine::SceneObject> moneyText;
  engine::Ref<engine::SceneObject> moneyTextx;  // the hat shop's second balance label
  engine::Ref<engine::SceneObject> defaultButton;
  std::vector<Types::Unlockable> items;
  engine::AnimationClipRef selectAnimation;
  engine::AnimationClipRef unlockAnimation;
  engine::AnimationClipRef errorAnimation;
  engine::AudioClip soundSelect;
  engine::AudioClip soundUnlock;
  engine::AudioClip soundError;
  std::string soundSourceTag = "Sound";

  void onCreate() override;
  void onFirstFrame() override;
  void onFrame() override;
  void onCheck(engine::ContentCheck& check) const override;

  void TryUnlock();
  // Adds 500 coins (body, face and both hand shops).
  void MoneyIncrease();

  // The stored key of the chosen position ("PlayerBodyIndex").
  virtual const char* selectionKey() const = 0;
  // The content name of the item list ("playerFaceBalls").
  virtual const char* listName() const = 0;
  // The item at the stored choice; the first item when the choice lies outside the list, and
  // nullptr for an empty list.
  const Types::Unlockable* chosenItem() const;
  // The item chosen last of this shop's kind is on show, not another shop's (the hands).
  virtual void onChosen() {}

 protected:
  // Fills one item's button: pictures and price label.
  virtual void fillButton(const Types::Unlockable& item, engine::SceneObject& button) const = 0;
  // The children switched on when the item is bought.
  virtual std::vector<const char*> purchasedChildren() const = 0;

  template <class Shop>
  static void describeShop(engine::TypeInfo<Shop>& t, const char* listName, const char* indexName);

  static void showIcon(engine::SceneObject& button, const char* child, const engine::SpriteRef& sprite);
  static void showText(engine::SceneObject& button, const char* child, const std::string& text);
  static std::string priceText(float value);

  engine::Ref<engine::SceneObject> currentSelection;
  engine::Ref<engine::SceneObject> soundSource;
  int index = 0;

 private:
  void buildButtons();
  void refresh();
  void showMoney();
  void choose(int position);
  // Takes the newcomer's buttons and labels (the menu loaded again).
  void adoptInterface(UnlockableShop& newcomer);
  void takeReset();

  std::vector<int> contentLockStates_;
  float contentMoney_ = 0.f;
  uint64_t seenResets_ = 0;
  bool built_ = false;
};

template <class Shop>
void UnlockableShop::describeShop(engine::TypeInfo<Shop>& t, const char* listName, const char* indexName) {
  t.field("moneyLeft", &UnlockableShop::moneyLeft, -1e9f, 1e9f).field("moneyText", &UnlockableShop::moneyText);
  if constexpr (requires { Shop::kHasSecondMoneyLabel; }) t.field("moneyTextx", &UnlockableShop::moneyTextx);
  t.field("defaultButton", &UnlockableShop::defaultButton)
      .field(listName, &UnlockableShop::items)
      .state("currentSelection", &UnlockableShop::currentSelection)
      .field("selectAnimation", &UnlockableShop::selectAnimation)
      .field("unlockAnimation", &UnlockableShop::unlockAnimation)
      .field("errorAnimation", &UnlockableShop::errorAnimation)
      .field("soundSelect", &UnlockableShop::soundSelect)
      .field("soundUnlock", &UnlockableShop::soundUnlock)
      .field("soundError", &UnlockableShop::soundError)
      .field("soundSourceTag", &UnlockableShop::soundSourceTag)
      .state("soundSource", &UnlockableShop::soundSource)
      .state(indexName, &UnlockableShop::index)
      .op("TryUnlock", static_cast<void (Shop::*)()>(&Shop::TryUnlock));
  if constexpr (requires { Shop::kHasMoneyIncrease; })
    t.op("MoneyIncrease", static_cast<void (Shop::*)()>(&Shop::MoneyIncrease));
}

}  // namespace Velorra
