/*
 * Gives a test a World with 2D physics attached, helpers that assemble objects from colliders and
 * bodies, and a component that turns contact callbacks into a list. A test makes an object, adds
 * its parts, switches it on and runs frames; the contacts met in those frames land in the log for
 * checking. Names and tags are copied into strings during the callback, so they stay readable
 * after the other object is destroyed.
 */
#pragma once
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/physics2d/Rigidbody2D.h"

// A world with 2D physics and the game's physics layers; objects are built switched off so
// their settings are in place before their bodies and colliders join the simulation.
class PhysicsFixture : public ::testing::Test {
 protected:
  PhysicsFixture() {
    world.log.echo = false;
    world.project.layers = {"Default", "Ground", "Snake", "Enemies", "Ghost"};
    world.project.tags = {"Untagged", "Player", "Enemy", "Obstacle", "ground"};
    // Bit j of entry i says that layer i meets layer j. The table takes its length from layers, so
    // layers must be filled first.
    world.project.collides.assign(world.project.layers.size(), 0xffffffffu);
    ignore("Ghost", "Ground");
    physics = std::make_unique<engine::PhysicsWorld2D>(world);
  }
  // Clears both directions to keep the table symmetric: Ghost is 4 and Ground is 1, so bit 1 of
  // entry 4 and bit 4 of entry 1 go. Both names must be listed in layers, since their indices are
  // used as subscripts.
  void ignore(const std::string& a, const std::string& b) {
    int i = world.project.layerIndex(a), j = world.project.layerIndex(b);
    world.project.collides[i] &= ~(1u << j);
    world.project.collides[j] &= ~(1u << i);
  }

  // An inactive object at (x, y); call on(o) once its components are set.
  engine::SceneObject* make(const std::string& name, float x, float y, engine::SceneObject* parent = nullptr) {
    engine::SceneObject* o = world.createObject(name, parent);
    o->setActive(false);
    o->setPosition({x, y, 0.f});
    return o;
  }
  engine::BoxCollider2D* box(engine::SceneObject* o, glm::vec2 size, bool trigger = false) {
    auto* b = o->addComponent<engine::BoxCollider2D>();
    b->size = size;
    b->isTrigger = trigger;
    return b;
  }
  engine::Rigidbody2D* body(engine::SceneObject* o, engine::RigidbodyType2D type = engine::RigidbodyType2D::Dynamic) {
    auto* rb = o->addComponent<engine::Rigidbody2D>();
    rb->bodyType = type;
    return rb;
  }
  engine::SceneObject* on(engine::SceneObject* o) {
    o->setActive(true);
    return o;
  }
  // A static ground box whose top is at y = 0.
  engine::SceneObject* ground(float width = 100.f, const std::string& layer = "Ground") {
    engine::SceneObject* g = make("Ground", 0.f, -0.5f);
    g->layer = world.project.layerIndex(layer);
    box(g, {width, 1.f});
    return on(g);
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) world.runFrame(world.time.fixedDeltaTime);
  }

  engine::World world;
  // Declared after world, which it is built on, so that it is destroyed first.
  std::unique_ptr<engine::PhysicsWorld2D> physics;
};

// Writes every contact event its object receives.
class ContactLog : public engine::Component {
 public:
  struct Entry {
    std::string kind;
    std::string other;
    std::string otherTag;
    engine::Component* otherCollider;
  };
  std::vector<Entry> entries;
  std::function<void(const engine::Contact2D&)> onEnter;

  void onTriggerEnter(const engine::Contact2D& c) override {
    // Recorded before the hook runs, so the entry remains even if onEnter throws or destroys the
    // other object.
    entries.push_back({"enter", c.otherObject->name, c.otherTag, c.otherCollider});
    if (onEnter) onEnter(c);
  }
  void onTriggerExit(const engine::Contact2D& c) override {
    entries.push_back({"exit", c.otherObject->name, c.otherTag, c.otherCollider});
  }
  void onCollisionEnter(const engine::Contact2D& c) override {
    entries.push_back({"collision", c.otherObject->name, c.otherTag, c.otherCollider});
    if (onEnter) onEnter(c);
  }
  int count(const std::string& kind) const {
    int n = 0;
    for (const auto& e : entries) n += e.kind == kind;
    return n;
  }
  static void describe(engine::TypeInfo<ContactLog>& t) { t.name("ContactLog"); }
};
