/*
 * Builds the scenes that the shop and appearance tests run in and gives them short ways to reach
 * the result. The menu text is put together from item lists and one template button per shop. Once
 * it is loaded and a few frames have run, the shops have filled their grids with a button per
 * item, and tests press these by grid name and item number, then read back labels, pictures and
 * sound counts.
 */
#pragma once
#include <string>

#include "MenuFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

// A menu with a body, hat and left-hand shop of four items each (the first owned from the
// start), their template buttons in 3-column grids, a sound object, and a game scene with a
// dressed hero. Sprites are named <shop letter><item> ("b0", "h2", "l1", "bl0" for hands).
class ShopFixture : public MenuFixture {
 protected:
  // Registers every sprite name that the scenes use. No item has "plain", so a hero still showing
  // it hasn't been dressed from a shop.
  ShopFixture() {
    for (const char* s : {"b0",  "b1", "b2", "b3", "br0", "br1", "br2", "br3", "bl0", "bl1",  "bl2",
                          "bl3", "h0", "h1", "h2", "h3",  "l0",  "l1",  "l2",  "l3",  "plain"})
      library.addAssetName(engine::AssetKind::Sprite, s);
    scene("Menu", menuScene());
    scene("Game", R"J({"objects": [
      {"name": "Hero", "components": [{"type": "VLRPlayerBody", "fields": {
         "BodyObject": "Hero/Body", "HandrObject": "Hero/HandR", "HandlObject": "Hero/HandL"}},
         {"type": "VLRPlayerHat", "fields": {"HatObject": "Hero/Hat"}}],
       "children": [
         {"name": "Body", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "plain"}}]},
         {"name": "HandR", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "plain"}}]},
         {"name": "HandL", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "plain"}}]},
         {"name": "Hat", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "plain"}}]}]}]})J");
  }

  // Item i costs 100 * (i + 1), so item 2 costs 300, and only item 0 starts with lockState 1. The
  // names also serve as stored ownership keys, such as bItem1, and the letter in front keeps the
  // shops apart.
  static std::string items(const std::string& letter, bool hands) {
    std::string out = "[";
    for (int i = 0; i < 4; ++i) {
      const std::string n = std::to_string(i);
      out += std::string(i ? "," : "") + R"({"name": ")" + letter + "Item" + n + R"(", "icon": ")" + letter + n + "\"";
      // Hand sprites share the number of their body, so b2 goes with br2 and bl2.
      if (hands) out += R"(, "iconhandr": "br)" + n + R"(", "iconhandl": "bl)" + n + "\"";
      out += R"(, "price": )" + std::to_string(100 * (i + 1)) + R"(, "lockState": )" + (i == 0 ? "1" : "0") + "}";
    }
    return out + "]";
  }

  // A click calls TryUnlock on the object named by shop; body is the JSON of the children, which
  // differ from shop to shop.
  static std::string templateButton(const std::string& shop, const std::string& body) {
    return R"({"name": "Template", "components": [{"type": "RectTransform"}, {"type": "Image"},
        {"type": "Button", "fields": {"onClick": [{"target": ")" +
           shop + R"(", "component": "", "operation": "TryUnlock"}]}}],
       "children": [)" +
           body + "]}";
  }

  static std::string menuScene() {
    const std::string image = R"("components": [{"type": "RectTransform"}, {"type": "Image"}])";
    const std::string text = R"("components": [{"type": "RectTransform"}, {"type": "Text"}])";
    const std::string grid =
        R"({"type": "RectTransform"}, {"type": "GridLayout", "fields": {"cellSize": [100, 120], "constraintCount": 3}})";
    // Only the body shop is given sounds, and the hand shop has no money label. The icon and text
    // in the hand template start hidden, so that shop has to turn them on in its copies.
    return R"J({"objects": [
      {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
      {"name": "Sound", "tag": "Sound", "components": [{"type": "AudioSource"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
        {"name": "Money", )J" +
           text + R"J(},
        {"name": "Money2", )J" +
           text + R"J(},
        {"name": "BodyGrid", "components": [)J" +
           grid + R"J(], "children": [)J" +
           templateButton("BodyShop", R"({"name": "BodyIcon", )" + image + R"(}, {"name": "HandrIcon", )" + image +
                                          R"(}, {"name": "HandlIcon", )" + image + R"(}, {"name": "Text", )" + text +
                                          "}") +
           R"J(]},
        {"name": "HatGrid", "components": [)J" +
           grid + R"J(], "children": [)J" +
           templateButton("HatShop", R"({"name": "HatIcon", )" + image + R"(}, {"name": "Text", )" + text + "}") +
           R"J(]},
        {"name": "HandlGrid", "components": [)J" +
           grid + R"J(], "children": [)J" +
           templateButton("HandlShop", R"({"name": "HandlIcon", "active": false, )" + image +
                                           R"(}, {"name": "BodyText", "active": false, )" + text + "}") +
           R"J(]}]},
      {"name": "Preview", "components": [{"type": "VLRPlayerHat", "fields": {"HatObject": "Preview/Hat"}}],
       "children": [{"name": "Hat", )J" +
           image + R"J(}]},
      {"name": "BodyShop", "components": [{"type": "VLRBodyShop", "fields": {"moneyLeft": 300, "moneyText": "Canvas/Money",
         "defaultButton": "Canvas/BodyGrid/Template", "playerFaceBalls": )J" +
           items("b", true) + R"J(,
         "soundSelect": "shop_select", "soundUnlock": "unlock", "soundError": "error"}}]},
      {"name": "HatShop", "components": [{"type": "VLRHatShop", "fields": {"moneyLeft": 300, "moneyTextx": "Canvas/Money2",
         "defaultButton": "Canvas/HatGrid/Template", "playerHats": )J" +
           items("h", false) + R"J(}}]},
      {"name": "HandlShop", "components": [{"type": "VLRHandlShop", "fields": {"moneyLeft": 300,
         "defaultButton": "Canvas/HandlGrid/Template", "playerFaceBalls": )J" +
           items("l", false) + R"J(}}]}
    ]})J";
  }

  // The built button of item `i` of the grid `grid` (the template is child 0).
  engine::SceneObject& itemButton(const std::string& grid, int i) {
    engine::SceneObject* g = nullptr;
    // Around a load, a grid waiting to be destroyed can still be found by name, so only a live and
    // active one counts.
    world.forEachObject([&](engine::SceneObject& o) {
      if (!g && o.name == grid && !o.isDestroyPending() && o.activeInHierarchy()) g = &o;
    });
    if (!g) throw std::runtime_error("no grid " + grid);
    // Item 0 is child 1 and item 3 is child 4. The index must stay within 0 to 3, and the shop
    // must have built its buttons, which takes frames after the load.
    return *g->child(static_cast<std::size_t>(i + 1));
  }
  void press(const std::string& grid, int i) { itemButton(grid, i).requireComponent<engine::Button>().Click(); }
  // The default child suits the body and hat templates; the text of the hand shop is called
  // BodyText and has to be passed.
  std::string label(const std::string& grid, int i, const char* child = "Text") {
    return engine::labelText(itemButton(grid, i).require(child));
  }
  std::string icon(const std::string& grid, int i, const char* child) {
    return itemButton(grid, i).require(child).requireComponent<engine::Image>().sprite.name;
  }
  // This is a running total, so tests take it before a press and compare the difference.
  int soundPlays() { return world.findByName("Sound")->requireComponent<engine::AudioSource>().playCount(); }
};
