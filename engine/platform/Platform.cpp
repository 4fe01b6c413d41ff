/*
 * Tells what kind of device the game runs on and controls its requests to open links and change
 * fullscreen. openUrl puts each link through refusalOf, and only then records it, turns it down
 * for the device or hands it to SDL. Fullscreen goes through the window's switch if one was given,
 * and otherwise to a plain flag.
 */
#include "engine/platform/Platform.h"

#include <SDL.h>

#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// True when the page's main pointer is a finger (a phone or tablet browser); false under node.
EM_JS(int, browserPointerIsFinger, (),
      { return typeof matchMedia != 'undefined' && matchMedia('(pointer: coarse)').matches ? 1 : 0; });
#endif

namespace engine {

namespace {
// A search from position 0 backwards can match only at the very start.
bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The scheme in lower case, or empty when there is none.
std::string schemeOf(const std::string& url) {
  std::size_t colon = url.find(':');
  if (colon == std::string::npos || colon == 0) return {};
  std::string scheme;
  for (std::size_t i = 0; i < colon; ++i) {
    char c = url[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.')) return {};
    scheme += c;
  }
  return scheme;
}
// The device this runs on. A browser counts as a phone when it is touched with fingers, and as a
// desktop otherwise (keyboard prompts, fullscreen from the settings).
PlatformKind currentKind() {
#ifdef __EMSCRIPTEN__
  return browserPointerIsFinger() ? PlatformKind::Phone : PlatformKind::Desktop;
#else
  return Platform::kindOf(SDL_GetPlatform());
#endif
}
}  // namespace

Platform::Platform(Log& log, std::string applicationId, Links links)
    : kind(currentKind()), log_(log), applicationId_(std::move(applicationId)), links_(links) {}

PlatformKind Platform::kindOf(const std::string& name) {
  for (const char* desktop : {"Windows", "Mac OS X", "Linux", "FreeBSD", "NetBSD", "OpenBSD"})
    if (name == desktop) return PlatformKind::Desktop;
  if (name == "iOS" || name == "Android") return PlatformKind::Phone;
  // Desktop and phone names must match in full, while these are prefixes, so "Xbox One" counts as
  // a console too.
  for (const char* console : {"PlayStation", "PS4", "PS5", "Xbox", "Nintendo"})
    if (startsWith(name, console)) return PlatformKind::Console;
  return PlatformKind::Other;
}

bool Platform::isStoreLink(const std::string& url) { return schemeOf(url) == "market"; }

std::string Platform::refusalOf(const std::string& url) {
  if (url.empty()) return "the link is empty";
  if (url.size() > 2048) return "the link is longer than 2048 characters";
  // Read as unsigned so that bytes above 0x7f, as in UTF-8 text, are not negative and taken for
  // control characters.
  for (unsigned char c : url) {
    if (c <= 0x20 || c == 0x7f) return "the link holds a space or a control character";
    for (char bad : std::string("\"'`$;|&<>\\{}^"))
      if (c == static_cast<unsigned char>(bad)) return std::string("the link holds the character '") + bad + "'";
  }
  const std::string scheme = schemeOf(url);
  const std::size_t rest = scheme.size() + 1;
  if (scheme == "http" || scheme == "https") {
    if (url.compare(rest, 2, "//") != 0 || url.size() <= rest + 2 || url[rest + 2] == '/')
      return "a web link needs a host after '" + scheme + "://'";
    return {};
  }
  if (scheme == "market") return url.size() > rest ? std::string() : "the store link names nothing";
  return "only http, https and store links are opened";
}

bool Platform::openUrl(const std::string& url) {
  if (std::string why = refusalOf(url); !why.empty()) {
    // The text is cut because a link refused for its length may be very long.
    log_.warning("platform: link '" + url.substr(0, 200) + "' not opened: " + why);
    return false;
  }
  // Comes before the device check, so a store link is recorded on a desktop as well.
  if (links_ == Links::Record) {
    opened_.push_back(url);
    log_.info("platform: link recorded: " + url);
    return true;
  }
  if (isStoreLink(url) && kind != PlatformKind::Phone) {
    log_.info("platform: no store on this device to open " + url);
    return false;
  }
  // SDL starts the system's opener directly (no shell in between).
  if (SDL_OpenURL(url.c_str()) != 0) {
    log_.warning("platform: cannot open " + url + ": " + SDL_GetError());
    return false;
  }
  // Reached only when SDL reported success, so failed links are not listed.
  opened_.push_back(url);
  return true;
}

bool Platform::setFullscreen(bool on) {
  if (kind != PlatformKind::Desktop) return false;
  // The window's own answer is returned, and fullscreen_ is left alone, as isFullscreen then asks
  // the window.
  if (window_.set) return window_.set(on);
  fullscreen_ = on;
  return true;
}

bool Platform::isFullscreen() const { return window_.get ? window_.get() : fullscreen_; }

}  // namespace engine
