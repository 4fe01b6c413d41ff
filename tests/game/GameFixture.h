/*
 * Gives each game test a fresh world and short builders for the objects it needs. The constructor
 * fills the project settings first, then adds component types, services and templates, since the
 * collision masks already need the layer list. A test calls a builder such as hero() or enemy(),
 * changes fields while the object is still off, hands it to on() and drives time with frame().
 * Everything hangs on the shared world member, which is declared first and so destroyed last.
 */
#pragma once
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/ActiveComponents.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/Registry.h"
#include "game/enemies/Enemy.h"
#include "game/player/PlayerControl.h"
#include "game/progress/Score.h"

// A world with physics, input, memory-only stored preferences, the registry of active
// components (cameras, buttons), every component type and the game's layers. Each frame is
// one physics step. Objects are built switched off and switched on once set up.
class GameFixture : public ::testing::Test {
 protected:
  GameFixture() {
    world.log.echo = false;
    world.project.layers = {"Default", "UI",      "Ground",      "Snake",  "Enemies",
                            "Player",  "Pickups", "Projectiles", "Effects"};
    world.project.tags = {"Untagged", "Player",         "Enemy",      "Obstacle",
                          "ground",   "GameController", "MainCamera", "HealthBar"};
    // One 32-bit mask per layer with every bit set, so all layers meet each other until a bit is
    // cleared.
    world.project.collides.assign(world.project.layers.size(), 0xffffffffu);
    int shots = layer("Projectiles");
    // Projectiles is index 7 in the list above, so its mask becomes 0xffffff7f and two shots pass
    // through each other.
    world.project.collides[shots] &= ~(1u << shots);
    registerAllTypes(world.types);
    // provide() returns a registration that ends the service when it goes, so each one has to be
    // kept in services; a dropped result would unregister it at once.
    services.push_back(world.provide<engine::InputState>(input));
    services.push_back(world.provide<engine::PreferenceStore>(prefs));
    services.push_back(world.provide<engine::ContentProvider>(library));
    physics = std::make_unique<engine::PhysicsWorld2D>(world);
    // The sound service without a device: silent, but it counts what was played.
    audio = std::make_unique<engine::AudioMixer>(world, VELORRA_SOUNDS_DIR);
    services.push_back(world.provide<engine::AudioMixer>(*audio));
    // Effects and projectiles used by the weapons.
    library.addTemplateText("Boom", R"J({"name": "Boom"})J");
    // Without gravity a shot keeps its line, and the trigger collider reports overlaps without
    // pushing anything. The explosion is given by template name, so Boom has to be in the library
    // too.
    library.addTemplateText("Shot", R"J({"name": "Shot", "layer": "Projectiles", "components": [
      {"type": "Rigidbody2D", "fields": {"gravityScale": 0}},
      {"type": "BoxCollider2D", "fields": {"size": [0.3, 0.3], "isTrigger": true}},
      {"type": "Rocket", "fields": {"explosion": "Boom"}}]})J");
    library.addTemplateText("Water", R"J({"name": "Water", "layer": "Projectiles", "components": [
      {"type": "Rigidbody2D", "fields": {"gravityScale": 0}},
      {"type": "BoxCollider2D", "fields": {"size": [0.3, 0.3], "isTrigger": true}},
      {"type": "RocketWater", "fields": {"explosion": "Boom"}}]})J");
    library.addTemplateText("Gem", R"J({"name": "Gem"})J");
    library.addTemplateText("Points", R"J({"name": "Points"})J");
  }

  int layer(const std::string& name) const { return world.project.layerIndex(name); }
  engine::SceneObject* make(const std::string& name, float x, float y, engine::SceneObject* parent = nullptr) {
    engine::SceneObject* o = world.createObject(name, parent);
    // Off before any component is added, so that none starts with half its fields set; the caller
    // has to finish with on().
    o->setActive(false);
    o->setPosition({x, y, 0.f});
    return o;
  }
  engine::SceneObject* on(engine::SceneObject* o) {
    o->setActive(true);
    return o;
  }
  engine::BoxCollider2D* box(engine::SceneObject* o, glm::vec2 size, bool trigger = false) {
    auto* b = o->addComponent<engine::BoxCollider2D>();
    b->size = size;
    b->isTrigger = trigger;
    return b;
  }
  engine::Rigidbody2D* body(engine::SceneObject* o, float gravityScale = 1.f) {
    auto* rb = o->addComponent<engine::Rigidbody2D>();
    rb->fixedRotation = true;
    rb->gravityScale = gravityScale;
    return rb;
  }
  // A static block whose top is at `top`.
  engine::SceneObject* block(const std::string& name, const std::string& layerName, float x, float top, float width,
                             const std::string& tag = "Untagged") {
    // The box is 1 high, so its centre goes half a unit under the top: a top of 3 gives a centre
    // at 2.5 and a block from 2 to 3.
    engine::SceneObject* g = make(name, x, top - 0.5f);
    g->layer = layer(layerName);
    g->tag = tag;
    box(g, {width, 1.f});
    return on(g);
  }
  // The hero: body, collider, animator, movement, a ground check 0.6 below its centre.
  engine::SceneObject* hero(float x, float y, float gravityScale = 1.f) {
    engine::SceneObject* h = make("Hero", x, y);
    h->tag = "Player";
    h->layer = layer("Player");
    h->addComponent<engine::Animator>();
    body(h, gravityScale);
    box(h, {0.8f, 1.f});
    h->addComponent<PlayerControl>()->jumpClips = {engine::AudioClip{"jump"}};
    // The collider reaches 0.5 below the centre, so the check at 0.6 sits 0.1 under the feet,
    // inside the ground when the hero stands on it.
    engine::SceneObject* check = world.createObject("groundCheck", h);
    check->setLocalPosition({0.f, -0.6f, 0.f});
    return h;
  }
  Score* scoreObject() {
    // Made with createObject() directly, so it is not switched off first and needs no on().
    engine::SceneObject* s = world.createObject("Score");
    s->addComponent<engine::ScreenText>();
    return s->addComponent<Score>();
  }
  // A walking enemy with its "body" and "frontCheck" children (frontCheck 0.6 ahead).
  engine::SceneObject* enemy(float x, float y, float gravityScale = 0.f) {
    engine::SceneObject* e = make("Enemy", x, y);
    e->tag = "Enemy";
    e->layer = layer("Enemies");
    body(e, gravityScale);
    box(e, {0.8f, 1.f});
    e->addComponent<Enemy>();
    engine::SceneObject* b = world.createObject("body", e);
    b->addComponent<engine::SpriteRenderer>()->sprite = "enemy";
    // Half the collider's width is 0.4, so this point lies 0.2 in front of it.
    engine::SceneObject* f = world.createObject("frontCheck", e);
    f->setLocalPosition({0.6f, 0.f, 0.f});
    return e;
  }
  // Runs one frame with the input set so far; its edges end with the frame.
  void frame() {
    world.runFrame(world.time.fixedDeltaTime);
    // Has to follow the run: called before it, it would end the presses the test has just set, and
    // the frame would not see them.
    input.beginFrame();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  int countNamed(const std::string& name) const {
    int n = 0;
    // Destruction is deferred, so an object already marked for it is left out even while the world
    // still holds it.
    world.forEachObject([&](engine::SceneObject& o) { n += o.name == name && !o.isDestroyPending(); });
    return n;
  }

  engine::World world;
  engine::ActiveComponents active{world};
  engine::InputState input;
  engine::PreferenceStore prefs{world.log};
  engine::ContentLibrary library{"/nonexistent"};
  std::unique_ptr<engine::PhysicsWorld2D> physics;
  std::unique_ptr<engine::AudioMixer> audio;
  // Last: unregistered before the services above go.
  std::vector<engine::ServiceRegistration> services;
};
