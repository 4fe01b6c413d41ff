#pragma once

namespace engine {

// An RGBA colour with components in [0, 1].
struct Color {
  float r = 1.f, g = 1.f, b = 1.f, a = 1.f;
  bool operator==(const Color&) const = default;
};

}  // namespace engine
