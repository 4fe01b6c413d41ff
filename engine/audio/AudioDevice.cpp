#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace engine {

namespace {
bool g_deviceOpen = false;  // the mixer is a process-wide singleton
}

AudioDevice::AudioDevice(Log& log) : log_(log) {}

AudioDevice::~AudioDevice() { close(); }

bool AudioDevice::initAndOpen() {
  if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    initedAudio_ = true;
  }
  // No allowed changes: SDL converts to the device, so raw clips always match.
  if (Mix_OpenAudioDevice(kSampleRate, AUDIO_S16SYS, kChannels, kBufferFrames, nullptr, 0) != 0) {
    return false;
  }
  const char* name = SDL_GetCurrentAudioDriver();
  driver_ = name != nullptr ? name : "";
  return true;
}

void AudioDevice::shutdownSubsystem() {
  if (initedAudio_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    initedAudio_ = false;
  }
  if (forcedDummy_) {
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    forcedDummy_ = false;
  }
}

bool AudioDevice::open() {
  if (open_) return true;
  if (g_deviceOpen) {
    log_.error("audio: another audio device is already open");
    return false;
  }
  bool ok = initAndOpen();
  std::string firstError = ok ? "" : SDL_GetError();
  const char* current = SDL_GetCurrentAudioDriver();
  if (!ok && !(current != nullptr && SDL_strcmp(current, "dummy") == 0)) {
    // The machine has no usable sound device: run the mixer on the dummy driver.
    if (SDL_WasInit(SDL_INIT_AUDIO) != 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    initedAudio_ = false;
    // Override priority: a normal hint loses to the SDL_AUDIODRIVER variable.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    forcedDummy_ = true;
    ok = initAndOpen();
  }
  if (!ok) shutdownSubsystem();
  open_ = ok;
  g_deviceOpen = ok;
  if (ok) {
    Mix_Init(MIX_INIT_OGG);  // without the decoder only .ogg clips fail, each with its error
  }
  if (isSilent() && !reportedSilent_) {
    reportedSilent_ = true;
    std::string message = "audio: no sound device, running silent";
    if (!firstError.empty() && forcedDummy_) message += " (" + firstError + ")";
    if (!ok) message += " without a mixer (" + std::string(SDL_GetError()) + ")";
    // No sound device is a fact about the machine, not a fault of the game.
    log_.info(message);
  }
  return ok;
}

void AudioDevice::close() {
  if (open_) {
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    open_ = false;
    g_deviceOpen = false;
  }
  driver_.clear();
  shutdownSubsystem();
}

}  // namespace engine
