/*
 * Steps a world by hand in frames of 0.1 s to see when Destroyer removes its own object, when it
 * removes or disables a named child, and when it leaves both alone. The host is built switched off
 * because setActive(true) sets off the component's creation work, so each test fills in the fields
 * first. Removal shows only after a frame has run, through a Ref that turns false or a lookup by
 * name that finds nothing.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/menus/Destroyer.h"

namespace {

class DestroyerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.log.echo = false;
    host = world.createObject("Host");
    host->setActive(false);
    child = world.createObject("Child", host);
    d = host->addComponent<Destroyer>();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world.runFrame(0.1);
  }
  engine::World world;
  engine::SceneObject* host = nullptr;
  engine::SceneObject* child = nullptr;
  Destroyer* d = nullptr;
};

TEST_F(DestroyerTest, OwnObjectGoesAfterTheDelay) {
  d->destroyOnAwake = true;
  d->awakeDestroyDelay = 0.5f;
  engine::Ref<engine::SceneObject> h(host);
  host->setActive(true);
  // Four frames make 0.4 s, short of the 0.5 s delay, and two more make 0.6 s, past it.
  frames(4);
  EXPECT_TRUE(h);
  frames(2);
  EXPECT_FALSE(h);
}

TEST_F(DestroyerTest, NamedChildGoesAtOnceIgnoringTheDelay) {
  d->destroyOnAwake = true;
  d->findChild = true;
  d->namedChild = "Child";
  // Far longer than the single 0.1 s frame below, so the child can only be gone if this path
  // ignores the delay.
  d->awakeDestroyDelay = 10.f;
  engine::Ref<engine::SceneObject> c(child);
  host->setActive(true);
  frames(1);
  EXPECT_FALSE(c);
  EXPECT_NE(world.findByName("Host"), nullptr);
}

TEST_F(DestroyerTest, NothingOnCreationWithoutTheFlag) {
  d->awakeDestroyDelay = 0.1f;
  host->setActive(true);
  frames(5);
  EXPECT_NE(world.findByName("Host"), nullptr);
  EXPECT_NE(world.findByName("Child"), nullptr);
}

TEST_F(DestroyerTest, OperationsByName) {
  d->namedChild = "Child";
  host->setActive(true);
  world.sendMessage(*host, "DisableChildObject");
  EXPECT_FALSE(child->activeSelf());
  world.sendMessage(*host, "DestroyChildObject");
  frames(1);
  EXPECT_EQ(host->find("Child"), nullptr);
  world.sendMessage(*host, "DestroyChildObject");  // the child is gone: nothing happens
  world.sendMessage(*host, "DisableChildObject");
  EXPECT_EQ(world.log.errorCount(), 0u);
  world.sendMessage(*host, "DestroyOwnObject");
  frames(1);
  EXPECT_EQ(world.findByName("Host"), nullptr);
}

TEST_F(DestroyerTest, MissingNamedChildOnCreationIsAnErrorNotACrash) {
  d->destroyOnAwake = true;
  d->findChild = true;
  d->namedChild = "Nope";
  host->setActive(true);
  // No frame has run: the message is logged inside setActive itself.
  EXPECT_TRUE(world.log.contains("Destroyer.onCreate on 'Host': object 'Host' has no child 'Nope'"));
}

}  // namespace
