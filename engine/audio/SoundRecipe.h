#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// Oscillator shape of one layer.
enum class Waveform { Sine, Square, Saw, Triangle, Noise };

// How a swept value moves from its start to its end value.
enum class SweepCurve { Linear, Exponential, EaseIn, EaseOut };

// A value that moves from `from` to `to` over `seconds` (0: over the whole note or layer).
struct Sweep {
  float from = 0.0f;
  float to = 0.0f;
  SweepCurve curve = SweepCurve::Linear;
  float seconds = 0.0f;
  bool isSet() const { return from > 0.0f; }
};

// One entry of a note sequence, in steps of the layer's step length.
struct SynthNote {
  int step = 0;            // first step
  int steps = 1;           // held steps
  float frequency = 0.0f;  // Hz; 0 plays the layer's own frequency sweep (a drum hit)
  float velocity = 1.0f;   // 0..1
};

// One voice of a recipe: an oscillator with envelope, filters and timing.
struct SynthLayer {
  int line = 0;  // recipe line that opened the layer, for messages
  Waveform wave = Waveform::Sine;
  float start = 0.0f;            // seconds from the start of the sound
  float length = 0.2f;           // gate time in seconds of a one-shot layer
  Sweep freq{440.0f, 440.0f};    // Hz
  float attack = 0.005f;         // seconds
  float decay = 0.05f;           // seconds
  float sustain = 0.7f;          // level 0..1
  float release = 0.05f;         // seconds after the gate closes
  float volume = 0.5f;           // linear 0..1
  float pan = 0.0f;              // -1 left .. 1 right
  float duty = 0.5f;             // square pulse width 0..1
  float vibratoRate = 0.0f;      // Hz
  float vibratoDepth = 0.0f;     // semitones
  float tremoloRate = 0.0f;      // Hz
  float tremoloDepth = 0.0f;     // 0..1
  Sweep lowpass;                 // cutoff Hz; unset: no filter
  Sweep highpass;                // cutoff Hz; unset: no filter
  float resonance = 0.707f;      // filter Q
  std::vector<float> arp;        // semitone offsets cycled every arpStep seconds
  float arpStep = 0.05f;         // seconds
  float stepBeats = 0.5f;        // length of one note step in beats
  std::vector<SynthNote> notes;  // empty: a one-shot layer
  int noteSteps = 0;             // steps in the sequence, rests included
  int repeat = 1;                // times the layer plays
  float repeatEvery = 0.0f;      // seconds between repeats of a one-shot layer; 0: back to back
};

// A parsed recipe, ready to render.
struct SoundRecipe {
  float duration = 0.0f;   // seconds; 0: until the last layer has faded
  float volume = 1.0f;     // linear gain applied last
  float normalize = 0.0f;  // peak level 0..1 the sound is scaled to; 0: no scaling
  uint32_t seed = 1;       // noise seed
  float tempo = 120.0f;    // beats per minute for note sequences
  bool loop = false;       // tails wrap to the start so the sound loops seamlessly
  float echoDelay = 0.0f;  // seconds; 0: no echo
  float echoFeedback = 0.0f;
  std::vector<SynthLayer> layers;
};

}  // namespace engine
