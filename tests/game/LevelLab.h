#pragma once
// A real game session (the shipped content and its templates) on a small scene given as text,
// with a fresh folder of stored preferences: for tests of the level's objects as the game makes
// them.
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "app/GameSession.h"
#include "engine/core/TemplateRef.h"

class LevelLab : public ::testing::Test {
 protected:
  // Opens the session and starts `scene` made from `json`; fails the test when either does not.
  void startLab(const std::string& scene, const char* json) {
    prefsDir = std::filesystem::temp_directory_path() / ("velorra-" + scene + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(prefsDir);
    GameSession::Options o;
    o.contentRoot = VELORRA_SOURCE_CONTENT;
    o.prefsFolder = prefsDir.string();
    o.echoLog = false;
    std::string error;
    ASSERT_TRUE(session.open(o, &error)) << error;
    session.openAnimationOnly();
    session.content().addSceneText(scene, json);
    ASSERT_TRUE(session.start(scene));
    frames(1);
  }
  void TearDown() override {
    session.close();
    std::filesystem::remove_all(prefsDir);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      session.frame(1.0 / 60.0);
      session.input().beginFrame();
    }
  }
  engine::SceneObject* spawn(const std::string& templ, glm::vec2 at) {
    return session.world().spawn(engine::TemplateRef{templ}, {at.x, at.y, 0.f}, glm::quat(1.f, 0.f, 0.f, 0.f));
  }

  std::filesystem::path prefsDir;
  GameSession session;
};
