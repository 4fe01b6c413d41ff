#pragma once

#include <algorithm>

// The camera's smoothing step: a move from a towards b by t, never past b.
inline float clampedLerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.f, 1.f); }
