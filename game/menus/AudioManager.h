#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "game/progress/VLRGameController.h"

// Drives the audio mixer: writes the three exposed volumes every frame and switches to the
// pause snapshot while the scene's game controller is paused or its run is over. It never
// touches the time scale: the controller owns game time.
class AudioManager : public engine::Component {
 public:
  // The mixer, its two snapshots and the three volumes (dB), as the content names them.
  struct Audi0 {
    // The mixer's name; the game has one, "main" (empty means it too).
    std::string AM = "main";
    std::string Snap_Main = "main";
    std::string Snap_Pause = "pause";
    float MasterVol = 0.f;
    float MusicVol = 0.f;
    float SfxVol = 0.f;
  };

  Audi0 Audiozzz;
  // Hidden on the first frame and on every resume.
  engine::Ref<engine::SceneObject> PauseText;

  void onCreate() override;
  void onFirstFrame() override;
  void onFrame() override;

  bool isPaused() const { return pausebool; }

  static void describe(engine::TypeInfo<AudioManager>& t);

 private:
  void Pausevoid();
  void Resumevoid();
  bool pausebool = false;
  engine::Ref<Velorra::VLRGameController> controller_;
};

namespace engine {
// Content form: {"AM": "main", "Snap_Main": "main", "Snap_Pause": "pause", "MasterVol": 0, ...}.
template <>
struct FieldCodec<::AudioManager::Audi0> {
  static void read(const nlohmann::json& j, ::AudioManager::Audi0& v, LoadContext& ctx);
  static nlohmann::json write(const ::AudioManager::Audi0& v);
};
}  // namespace engine
