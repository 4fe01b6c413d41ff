#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/log/Log.h"

namespace engine {

// The kind of device the game runs on, as menus word their prompts.
enum class PlatformKind { Desktop, Phone, Console, Other };

// What the game asks of the machine it runs on: the kind of device, the application identifier
// and opening a link in the system's browser or store. A world service (GameSession provides
// it); headless runs and tests record links instead of opening them.
class Platform {
 public:
  enum class Links { Open, Record };

  Platform(Log& log, std::string applicationId, Links links);

  // Starts as the running system's kind (SDL's platform name); tests may set another.
  PlatformKind kind;
  const std::string& applicationId() const { return applicationId_; }

  // Opens an http, https or store ("market:") link without a shell. Anything else (file:,
  // javascript:, text with spaces, quotes or shell characters) is refused with a warning. A
  // desktop has no handler for store links: one line says so and nothing opens. True when
  // the link was opened or recorded.
  bool openUrl(const std::string& url);
  // Links opened or recorded so far, in order.
  const std::vector<std::string>& openedUrls() const { return opened_; }

  // Desktop fullscreen through the window (GameSession hands the window's switch over when it
  // opens one). Without a window the choice is only remembered. False when the window
  // refused it or the device is not a desktop.
  bool setFullscreen(bool on);
  bool isFullscreen() const;
  struct FullscreenSwitch {
    std::function<bool(bool)> set;
    std::function<bool()> get;
  };
  void setFullscreenSwitch(FullscreenSwitch window) { window_ = std::move(window); }

  // The kind for an SDL platform name ("Linux", "Android", ...).
  static PlatformKind kindOf(const std::string& sdlPlatformName);
  // Empty when `url` may be opened, else why not.
  static std::string refusalOf(const std::string& url);
  static bool isStoreLink(const std::string& url);

 private:
  Log& log_;
  std::string applicationId_;
  Links links_;
  std::vector<std::string> opened_;
  FullscreenSwitch window_;
  bool fullscreen_ = false;  // while there is no window
};

}  // namespace engine
