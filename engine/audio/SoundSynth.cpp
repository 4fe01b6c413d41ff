/*
 * Renders a recipe by listing its timed soundings and adding each one into a left and a right
 * float buffer. The buffer length is worked out from the same list before any sample is made, so
 * length queries and rendering agree. A sounding passes through oscillator, filters, envelope and
 * tremolo; echo and DC removal then run over each whole channel, and gain, peak scaling and the
 * end fade come last. In a looping recipe, tails that pass the end are added at the start. The
 * soundings point into the recipe's layers, so the recipe must stay unchanged while they are used.
 */
#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr float kMinAttack = 0.0005f;  // a zero attack on a square wave clicks
// Even a release of 0 fades out over 2 ms, which avoids a step at the end and a division by zero
// in envelopeAt().
constexpr float kMinRelease = 0.002f;
constexpr int kControlBlock = 16;  // samples between pitch and filter updates

// One sounding of a layer: a one-shot, a repeat of it, or a note of a sequence.
struct Event {
  const SynthLayer* layer = nullptr;
  double start = 0.0;   // seconds
  double gate = 0.0;    // seconds before the release
  float frequency = 0;  // 0: the layer's sweep
  float velocity = 1;
  uint32_t seed = 0;
};

// With 0.5 beats per step at 120 beats per minute, a step lasts 0.5 * 60 / 120 = 0.25 s.
double stepSeconds(const SoundRecipe& r, const SynthLayer& l) { return l.stepBeats * 60.0 / r.tempo; }

// Time after which a layer's next repeat starts.
double layerPeriod(const SoundRecipe& r, const SynthLayer& l) {
  if (!l.notes.empty() || l.noteSteps > 0) return l.noteSteps * stepSeconds(r, l);
  // Without an interval the next repeat starts as the gate closes, so its attack overlaps the
  // release of the one before.
  return l.repeatEvery > 0.0f ? l.repeatEvery : l.length;
}

std::vector<Event> collectEvents(const SoundRecipe& r) {
  std::vector<Event> events;
  // Gives each sounding its own noise seed, so repeated hits differ while the same recipe still
  // renders the same samples.
  uint32_t counter = 0;
  for (size_t li = 0; li < r.layers.size(); ++li) {
    const SynthLayer& l = r.layers[li];
    const double period = layerPeriod(r, l);
    for (int rep = 0; rep < l.repeat; ++rep) {
      const double base = l.start + rep * period;
      if (l.noteSteps > 0) {
        const double step = stepSeconds(r, l);
        for (const SynthNote& n : l.notes) {
          events.push_back(
              {&l, base + n.step * step, n.steps * step, n.frequency, n.velocity, r.seed * 2654435761u + ++counter});
        }
      } else {
        events.push_back({&l, base, l.length, 0.0f, 1.0f, r.seed * 2654435761u + ++counter});
      }
    }
  }
  return events;
}

int64_t totalFrames(const SoundRecipe& r, const std::vector<Event>& events) {
  double seconds = r.duration;
  // A loop ends with its longest layer's last period, leaving out release tails because they wrap
  // to the start. A given duration takes precedence over both calculations.
  if (seconds <= 0.0 && r.loop) {
    for (const SynthLayer& l : r.layers) {
      seconds = std::max(seconds, l.start + l.repeat * layerPeriod(r, l));
    }
  } else if (seconds <= 0.0) {
    for (const Event& e : events) {
      seconds = std::max(seconds, e.start + e.gate + std::max(e.layer->release, kMinRelease));
    }
    // Each echo is the previous one times the feedback. At 0.5, log(0.01) / log(0.5) is about 6.6,
    // so seven delays are added.
    if (r.echoDelay > 0.0f && r.echoFeedback > 0.0f) {
      // Until the echo has fallen below -40 dB.
      seconds += r.echoDelay * std::ceil(std::log(0.01) / std::log(r.echoFeedback));
    }
  }
  // At least one frame, so the wrap in renderEvent() never takes a remainder by zero.
  return std::max<int64_t>(1, static_cast<int64_t>(std::llround(seconds * SoundSynth::kSampleRate)));
}

float sweepAt(const Sweep& s, double t, double span) {
  const double dur = s.seconds > 0.0f ? s.seconds : span;
  // Once its time is over the sweep stays at `to`. Halfway through, a linear sweep has covered 0.5
  // of the way, ease-in 0.25 and ease-out 0.75.
  double x = dur > 0.0 ? std::clamp(t / dur, 0.0, 1.0) : 1.0;
  switch (s.curve) {
    case SweepCurve::Exponential:
      // Equal times give equal ratios: 880 to 220 passes 440 at the halfway point. `from` must not
      // be zero, so callers test isSet() first.
      return static_cast<float>(s.from * std::pow(double(s.to) / s.from, x));
    case SweepCurve::EaseIn:
      x = x * x;
      break;
    case SweepCurve::EaseOut:
      x = 1.0 - (1.0 - x) * (1.0 - x);
      break;
    case SweepCurve::Linear:
      break;
  }
  return static_cast<float>(s.from + (s.to - s.from) * x);
}

float envelopeAt(const SynthLayer& l, double t, double gate) {
  const double a = std::max(l.attack, kMinAttack);
  // Level while the gate is open. With a decay of 0 the second branch is never entered, so it does
  // not divide by zero.
  auto held = [&](double u) {
    if (u < a) return u / a;
    if (u < a + l.decay) return 1.0 - (1.0 - l.sustain) * (u - a) / l.decay;
    return double(l.sustain);
  };
  if (t < gate) return static_cast<float>(held(t));
  const double r = std::max(l.release, kMinRelease);
  const double x = (t - gate) / r;
  if (x >= 1.0) return 0.0f;
  // The release starts from the level reached when the gate closed, not from the sustain level, so
  // a note cut off during its attack does not jump. Halfway through the release a quarter of that
  // level is left.
  return static_cast<float>(held(gate) * (1.0 - x) * (1.0 - x));
}

// Smooths a jump in a waveform over one sample on either side to reduce aliasing. `t` is the phase
// since the jump and `dt` the phase step per sample. The result runs from 0 up to 1 just before
// the jump, is -1 right at it, and returns to 0.
float polyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return static_cast<float>(t + t - t * t - 1.0);
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return static_cast<float>(t * t + t + t + 1.0);
  }
  return 0.0f;
}

// Topology-preserving state-variable filter: stable at any cutoff.
struct Svf {
  float ic1 = 0, ic2 = 0, a1 = 0, a2 = 0, a3 = 0, k = 1;
  void set(float cutoff, float q) {
    // The tangent below grows without bound towards half the sample rate, so the cutoff stops at
    // 0.45 * 44100 = 19845 Hz.
    cutoff = std::clamp(cutoff, 10.0f, SoundSynth::kSampleRate * 0.45f);
    const float g = static_cast<float>(std::tan(kPi * cutoff / SoundSynth::kSampleRate));
    k = 1.0f / q;
    a1 = 1.0f / (1.0f + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
  }
  // Returns the low-pass output; `high` receives the high-pass one.
  float process(float v0, float& high) {
    const float v3 = v0 - ic2;
    const float v1 = a1 * ic1 + a2 * v3;
    const float v2 = ic2 + a2 * ic1 + a3 * v3;
    // These two values carry the filter from one sample to the next, so each sounding needs its
    // own filters and must feed them in order.
    ic1 = 2.0f * v1 - ic1;
    ic2 = 2.0f * v2 - ic2;
    high = v0 - k * v1 - v2;
    return v2;
  }
};

struct Rng {
  uint32_t state;
  // A state of zero would stay zero under the shifts and xors, so it is replaced.
  explicit Rng(uint32_t seed) : state(seed ? seed : 0x9e3779b9u) {}
  float next() {  // xorshift32, -1..1
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
  }
};

void renderEvent(const Event& e, std::vector<float>& left, std::vector<float>& right, bool wrap) {
  const SynthLayer& l = *e.layer;
  const double sr = SoundSynth::kSampleRate;
  const int64_t total = static_cast<int64_t>(left.size());
  const int64_t first = static_cast<int64_t>(std::llround(e.start * sr));
  const double tail = std::max(l.release, kMinRelease);
  const int64_t count = static_cast<int64_t>(std::ceil((e.gate + tail) * sr));
  // Panning only turns down the far side: pan 0.5 gives left 0.5 and right 1, and the centre
  // leaves both at full level.
  const float gainL = l.volume * e.velocity * std::min(1.0f, 1.0f - l.pan);
  const float gainR = l.volume * e.velocity * std::min(1.0f, 1.0f + l.pan);

  Rng rng(e.seed);
  Svf low, high;
  double phase = 0.0, dt = 0.0;
  float held = rng.next();
  float freq = 0.0f;
  for (int64_t i = 0; i < count; ++i) {
    int64_t at = first + i;
    // The remainder also covers a tail longer than the whole loop, which wraps more than once.
    if (at >= total) {
      if (!wrap) break;
      at %= total;
    }
    const double t = i / sr;
    // Also true for the first sample, so `dt` and the filter coefficients are set before they are
    // used.
    if (i % kControlBlock == 0) {
      if (e.frequency > 0.0f) {
        freq = e.frequency;
        // A note follows the layer's sweep as a ratio of its start: with 440 -> 220, a note of 300
        // Hz falls to 150 Hz.
        if (l.freq.isSet() && l.freq.to != l.freq.from) {
          freq *= sweepAt(l.freq, t, e.gate) / l.freq.from;
        }
      } else {
        freq = l.freq.isSet() ? sweepAt(l.freq, t, e.gate) : 0.0f;
      }
      if (!l.arp.empty()) {
        const size_t idx = static_cast<size_t>(t / l.arpStep) % l.arp.size();
        freq *= std::pow(2.0f, l.arp[idx] / 12.0f);
      }
      if (l.vibratoDepth > 0.0f) {
        const double v = std::sin(2.0 * kPi * l.vibratoRate * t);
        freq *= static_cast<float>(std::pow(2.0, l.vibratoDepth * v / 12.0));
      }
      // At most half a cycle per sample, so a single subtraction is enough to bring the phase back
      // below 1.
      dt = std::min(freq / sr, 0.5);
      if (l.lowpass.isSet()) low.set(sweepAt(l.lowpass, t, e.gate), l.resonance);
      if (l.highpass.isSet()) high.set(sweepAt(l.highpass, t, e.gate), l.resonance);
    }

    float s = 0.0f;
    switch (l.wave) {
      case Waveform::Sine:
        s = static_cast<float>(std::sin(2.0 * kPi * phase));
        break;
      case Waveform::Saw:
        s = static_cast<float>(2.0 * phase - 1.0) - polyBlep(phase, dt);
        break;
      case Waveform::Square: {
        s = phase < l.duty ? 1.0f : -1.0f;
        s += polyBlep(phase, dt);
        // The pulse falls where the phase equals the duty; adding 1 - duty moves that point to
        // phase 0, where polyBlep() expects the jump.
        s -= polyBlep(std::fmod(phase + 1.0 - l.duty, 1.0), dt);
        s -= 2.0f * l.duty - 1.0f;  // a narrow pulse is not centred on zero
        break;
      }
      case Waveform::Triangle:
        s = static_cast<float>(1.0 - 4.0 * std::abs(phase - 0.5));
        break;
      case Waveform::Noise:
        // Held noise changes only when the phase wraps, so the frequency sets how many new values
        // there are per second.
        s = freq > 0.0f ? held : rng.next();
        break;
    }
    phase += dt;
    if (phase >= 1.0) {
      phase -= 1.0;
      if (l.wave == Waveform::Noise) held = rng.next();
    }

    float unused = 0.0f;
    if (l.lowpass.isSet()) s = low.process(s, unused);
    // The input is passed by value, so the high-pass result can be written back to the same
    // variable.
    if (l.highpass.isSet()) high.process(s, s);

    float amp = envelopeAt(l, t, e.gate);
    if (l.tremoloDepth > 0.0f) {
      // `tr` stays between 0 and 1, so tremolo only lowers the level: depth 0.4 swings it between
      // 0.6 and 1.
      const double tr = 0.5 + 0.5 * std::sin(2.0 * kPi * l.tremoloRate * t);
      amp *= static_cast<float>(1.0 - l.tremoloDepth * tr);
    }
    s *= amp;
    left[at] += s * gainL;
    right[at] += s * gainR;
  }
}

// Echo and DC removal; a loop is processed over three laps and the last one kept, so its
// state carries across the loop point.
void postProcess(const SoundRecipe& r, std::vector<float>& channel) {
  const size_t n = channel.size();
  const int laps = r.loop ? 3 : 1;
  std::vector<float> work;
  if (laps > 1) {
    work.reserve(n * laps);
    for (int i = 0; i < laps; ++i) work.insert(work.end(), channel.begin(), channel.end());
  } else {
    work.swap(channel);
  }
  if (r.echoDelay > 0.0f && r.echoFeedback > 0.0f) {
    const size_t d = static_cast<size_t>(r.echoDelay * SoundSynth::kSampleRate);
    // Going forwards, work[i - d] already contains its own echoes, so one pass produces the whole
    // decaying series.
    for (size_t i = d; i < work.size(); ++i) work[i] += r.echoFeedback * work[i - d];
  }
  const float pole = 0.9995f;  // about 3.5 Hz
  float x1 = 0.0f, y1 = 0.0f;
  for (float& v : work) {
    const float y = v - x1 + pole * y1;
    x1 = v;
    y1 = y;
    v = y;
  }
  if (laps > 1) {
    channel.assign(work.end() - static_cast<std::ptrdiff_t>(n), work.end());
  } else {
    channel.swap(work);
  }
}

}  // namespace

int64_t SoundSynth::frameCount(const SoundRecipe& recipe) { return totalFrames(recipe, collectEvents(recipe)); }

float SoundSynth::lengthSeconds(const SoundRecipe& recipe) {
  return static_cast<float>(totalFrames(recipe, collectEvents(recipe))) / kSampleRate;
}

std::vector<int16_t> SoundSynth::render(const SoundRecipe& recipe) {
  const std::vector<Event> events = collectEvents(recipe);
  const int64_t frames = totalFrames(recipe, events);
  std::vector<float> left(frames, 0.0f), right(frames, 0.0f);
  for (const Event& e : events) renderEvent(e, left, right, recipe.loop);
  postProcess(recipe, left);
  postProcess(recipe, right);

  float scale = recipe.volume;
  if (recipe.normalize > 0.0f) {
    float peak = 0.0f;
    for (int64_t i = 0; i < frames; ++i) {
      peak = std::max({peak, std::abs(left[i]), std::abs(right[i])});
    }
    // Silence has no peak to divide by and is left as it is. The recipe's volume still applies on
    // top: normalize 0.5 with volume 2 gives a peak of 1.
    if (peak > 0.0f) scale *= recipe.normalize / peak;
  }
  // A cut by 'duration' must not end on a step.
  const int64_t fade = recipe.loop ? 0 : std::min<int64_t>(frames, kSampleRate / 200);

  std::vector<int16_t> pcm(static_cast<size_t>(frames) * 2);
  for (int64_t i = 0; i < frames; ++i) {
    float g = scale;
    // The fade covers 44100 / 200 = 220 frames, from a factor of 219 / 220 down to 0 on the last
    // frame. With a loop `fade` is 0, the condition is never true and nothing is divided by zero.
    if (i >= frames - fade) g *= static_cast<float>(frames - 1 - i) / fade;
    // Peaks beyond full scale are clipped here, since they would not fit into 16 bits.
    auto toS16 = [](float v) { return static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)); };
    pcm[2 * i] = toS16(left[i] * g);
    pcm[2 * i + 1] = toS16(right[i] * g);
  }
  return pcm;
}

}  // namespace engine
