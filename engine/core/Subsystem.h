#pragma once

namespace engine {

class SceneObject;

// An engine service driven by the world's frame (physics, drawing, audio). Registered like any
// service (World::provide); called in the frame order.
class Subsystem {
 public:
  virtual ~Subsystem() = default;
  // Before anything else of a frame runs: between two frames, outside every other call.
  virtual void frameStart() {}
  // After the components' physics-step calls, once per fixed step of `dt` seconds.
  virtual void physicsStep(float /*dt*/) {}
  // After the every-frame calls and due routines.
  virtual void lateFrame() {}
  // Drawing.
  virtual void render() {}
  // Before the objects of the scene are destroyed for a scene load.
  virtual void sceneUnloading() {}
  // After a new scene was loaded and activated.
  virtual void sceneLoaded() {}
};

}  // namespace engine
