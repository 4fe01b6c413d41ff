/*
 * Turns recipe text into a SoundRecipe one line at a time and stops at the first error. Each line
 * is split into words; the first word picks a handler, which checks the word count and ranges as
 * it stores the values. Lines before the first 'layer' set values of the whole sound and later
 * ones change the layer opened last, so line order matters. The handlers share the current words,
 * line number and layer, and report failure by filling the error and returning false. Once the
 * text is read, the finished recipe is checked against the limits on soundings and length.
 */
#include "engine/audio/SoundRecipeParser.h"

#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>
#include <version>

#include "engine/io/RegularFile.h"

namespace engine {

namespace {

using Tokens = std::vector<std::string>;

Tokens tokenize(std::string_view line) {
  // A comment starts at a '#' that opens a word, so "F#4" stays a note.
  size_t cut = line.size();
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1])))) {
      cut = i;
      break;
    }
  }
  std::string text(line.substr(0, cut));
  // "440->880" reads as "440 -> 880".
  std::string spaced;
  for (size_t i = 0; i < text.size(); ++i) {
    // Only a '-' directly followed by '>' is split off, so the sign of -12 and a lone '-' in a
    // note sequence pass through unchanged.
    if (text[i] == '-' && i + 1 < text.size() && text[i + 1] == '>') {
      spaced += " -> ";
      ++i;
    } else {
      spaced += text[i];
    }
  }
  Tokens tokens;
  std::istringstream in(spaced);
  std::string t;
  while (in >> t) tokens.push_back(t);
  return tokens;
}

// Accepts a word only if all of it is a finite number or a fraction: "1/4" gives 0.25. Both sides
// of the slash go through this function again, so "1/2/4" splits at the first slash and reads as 1
// / (2 / 4) = 2. `out` may have been changed even when the result is false.
bool toFloat(const std::string& s, float& out) {
  const auto slash = s.find('/');
  if (slash != std::string::npos) {
    float a = 0, b = 0;
    if (!toFloat(s.substr(0, slash), a) || !toFloat(s.substr(slash + 1), b) || b == 0.0f) {
      return false;
    }
    // Two finite numbers can still divide to infinity; the range test in number() refuses that.
    out = a / b;
    return true;
  }
  const char* first = s.data();
  const char* last = s.data() + s.size();
  // from_chars takes a leading minus but no plus, so a plus is skipped here.
  if (first != last && *first == '+') ++first;
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
  auto [ptr, ec] = std::from_chars(first, last, out);
  // Comparing ptr with last refuses trailing text as in "12ms", and isfinite refuses "inf" and
  // "nan", which from_chars reads as numbers.
  return ec == std::errc() && ptr == last && std::isfinite(out);
#else
  // A C++ library without floating-point from_chars: strtof on the same text (digits, point,
  // exponent and sign only, so no spaces, hex or names), which rounds the same way.
  if (first == last ||
      std::string_view(first, std::size_t(last - first)).find_first_not_of("0123456789.eE+-") != std::string_view::npos)
    return false;
  const std::string digits(first, last);
  char* end = nullptr;
  // strtof sets errno on a range error but does not clear it on success, so an older error would
  // otherwise count as a failure of this number.
  errno = 0;
  out = std::strtof(digits.c_str(), &end);
  return errno == 0 && end == digits.c_str() + digits.size() && std::isfinite(out);
#endif
}

// Frequency of a note name such as C4, F#3 or Bb5 (A4 = 440 Hz); 0 when malformed.
float noteFrequency(const std::string& name) {
  static const int kSemis[7] = {9, 11, 0, 2, 4, 5, 7};  // A..G from C
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return 0.0f;
  int semis = kSemis[name[0] - 'A'];
  size_t i = 1;
  if (name[i] == '#') {
    ++semis;
    ++i;
  } else if (name[i] == 'b') {
    --semis;
    ++i;
  }
  // A name such as "C#" has used up its characters on the accidental and has no octave left to
  // read.
  if (i >= name.size()) return 0.0f;
  int octave = 0;
  auto [ptr, ec] = std::from_chars(name.data() + i, name.data() + name.size(), octave);
  if (ec != std::errc() || ptr != name.data() + name.size() || octave < 0 || octave > 9) {
    return 0.0f;
  }
  // Counts semitones so that A4 is 69: 12 * 5 + 9 = 69 gives 440 Hz. C4 is 12 * 5 + 0 = 60, nine
  // semitones lower, or about 261.6 Hz. A flat may cross the octave: Cb4 is 59, the same pitch as
  // B3.
  const int midi = 12 * (octave + 1) + semis;
  return 440.0f * std::pow(2.0f, (midi - 69) / 12.0f);
}

// State of a single parse. It keeps references to the constructor's arguments, so it must not
// outlive them. Use a new object for each text: run() empties the recipe but does not reset the
// layer pointer or the line counter.
class Parser {
 public:
  Parser(const std::string& file, SoundRecipe& recipe, RecipeError& error)
      : file_(file), recipe_(recipe), error_(error) {}

  bool run(std::string_view text) {
    recipe_ = SoundRecipe{};
    size_t pos = 0;
    // A start equal to the text size is allowed: text ending in a newline gives one more empty
    // line, which is skipped for having no words. `pos` then moves past the size and the loop
    // ends.
    while (pos <= text.size()) {
      size_t end = text.find('\n', pos);
      if (end == std::string_view::npos) end = text.size();
      std::string_view line = text.substr(pos, end - pos);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      // Blank and comment lines are counted too, so the number in an error matches the line in the
      // source text.
      ++line_;
      tokens_ = tokenize(line);
      if (!tokens_.empty() && !parseLine()) return false;
      pos = end + 1;
    }
    if (recipe_.layers.empty()) {
      line_ = 0;
      return fail("the recipe has no layers: add one with 'layer <waveform>'");
    }
    return withinLimits();
  }

 private:
  // Returns false in every case, so a handler can write `return fail(...)`. The line comes from
  // line_, which is why checks made after the last line set line_ first.
  bool fail(const std::string& what) {
    error_.file = file_;
    error_.line = line_;
    error_.what = what;
    return false;
  }

  // The soundings are counted first, so measuring the length costs little.
  bool withinLimits() {
    line_ = 0;
    long soundings = 0;
    for (const SynthLayer& l : recipe_.layers) {
      // A layer without notes counts once per repeat. 10000 repeats of 10 notes make 100000 and
      // still pass; an eleventh note makes 110000 and fails. Testing after each layer lets the
      // error name the one that crossed the limit.
      soundings += long(l.repeat) * long(std::max<size_t>(1, l.notes.size()));
      if (soundings > SoundRecipeParser::kMaxSoundings) {
        line_ = l.line;
        return fail("the layers play more than " + std::to_string(SoundRecipeParser::kMaxSoundings) +
                    " notes and repeats in all (this layer reaches it)");
      }
    }
    // The synth works out the length with the same code that sizes its buffers, so release tails
    // and echo count when the recipe gives no duration.
    const float seconds = SoundSynth::lengthSeconds(recipe_);
    if (seconds > SoundRecipeParser::kMaxSeconds) {
      std::ostringstream s;
      s << "the sound would last " << seconds << " s, more than the " << SoundRecipeParser::kMaxSeconds
        << " s a recipe may make";
      return fail(s.str());
    }
    return true;
  }

  const std::string& key() const { return tokens_[0]; }

  // Counts the words after the keyword. Handlers call it before they index tokens_, since reading
  // tokens_[1] is valid only once a value is known to be there.
  bool count(size_t lo, size_t hi, const char* usage) {
    const size_t n = tokens_.size() - 1;
    if (n < lo || n > hi) {
      return fail("'" + key() + "' expects " + usage + ", got " + std::to_string(n) + " value" + (n == 1 ? "" : "s"));
    }
    return true;
  }

  // The caller must already know that `index` exists. `out` is written before the range test, so a
  // refused value may remain in the recipe, whose content is unspecified after a failure.
  bool number(size_t index, float& out, float lo, float hi) {
    const std::string& t = tokens_[index];
    if (!toFloat(t, out)) return fail("'" + key() + "' expects a number, got '" + t + "'");
    if (out < lo || out > hi) {
      std::ostringstream s;
      s << "'" << key() << "' value " << t << " is out of range " << lo << " to " << hi;
      return fail(s.str());
    }
    return true;
  }

  bool single(float& out, float lo, float hi, const char* usage = "one number") {
    return count(1, 1, usage) && number(1, out, lo, hi);
  }

  // Parses "<from> [-> <to> [curve] [seconds]]".
  bool sweep(Sweep& out, float lo, float hi) {
    if (!count(1, 5, "<from> [-> <to> [lin|exp|in|out] [seconds]]")) return false;
    if (!number(1, out.from, lo, hi)) return false;
    // A lone value makes a sweep that stays where it is. Curve and time are reset as well, so a
    // second 'freq' line in a layer takes nothing over from the first.
    out.to = out.from;
    out.curve = SweepCurve::Linear;
    out.seconds = 0.0f;
    if (tokens_.size() == 2) return true;
    if (tokens_[2] != "->") return fail("'" + key() + "' expects '->' after the first value");
    if (tokens_.size() < 4) return fail("'" + key() + "' is missing the value after '->'");
    if (!number(3, out.to, lo, hi)) return false;
    // Curve and time may come in either order: "880 -> 220 exp 0.3" and "880 -> 220 0.3 exp" give
    // the same sweep. If two curves are given, the last one counts.
    for (size_t i = 4; i < tokens_.size(); ++i) {
      const std::string& t = tokens_[i];
      if (t == "lin")
        out.curve = SweepCurve::Linear;
      else if (t == "exp")
        out.curve = SweepCurve::Exponential;
      else if (t == "in")
        out.curve = SweepCurve::EaseIn;
      else if (t == "out")
        out.curve = SweepCurve::EaseOut;
      else if (!number(i, out.seconds, 0.0f, 600.0f)) {
        // number() has already filled in the file and line; only the text is replaced, so that it
        // mentions the curve names too.
        error_.what = "'" + key() + "' expects a curve (lin, exp, in, out) or a time, got '" + t + "'";
        return false;
      }
    }
    return true;
  }

  bool parseLine() {
    if (key() == "layer") return startLayer();
    if (layer_ == nullptr) return parseGlobal();
    return parseLayer();
  }

  bool startLayer() {
    if (!count(1, 1, "a waveform (sine, square, saw, triangle, noise)")) return false;
    static const std::pair<const char*, Waveform> kWaves[] = {{"sine", Waveform::Sine},
                                                              {"square", Waveform::Square},
                                                              {"saw", Waveform::Saw},
                                                              {"triangle", Waveform::Triangle},
                                                              {"noise", Waveform::Noise}};
    SynthLayer layer;
    layer.line = line_;
    // A '-' at the start of the new layer's notes must not count as holding a note of the layer
    // before.
    holding_ = false;
    bool found = false;
    for (const auto& [name, wave] : kWaves) {
      if (tokens_[1] == name) {
        layer.wave = wave;
        found = true;
      }
    }
    if (!found) {
      return fail("unknown waveform '" + tokens_[1] + "' (sine, square, saw, triangle, noise)");
    }
    // Noise without a frequency is white; with one it is held at that rate.
    if (layer.wave == Waveform::Noise) layer.freq = Sweep{};
    recipe_.layers.push_back(layer);
    layer_ = &recipe_.layers.back();
    return true;
  }

  // 'volume' is accepted both here and in parseLayer(): before the first layer it is the gain of
  // the whole sound, afterwards that of the current layer.
  bool parseGlobal() {
    SoundRecipe& r = recipe_;
    const std::string& k = key();
    if (k == "duration") return single(r.duration, 0.001f, 600.0f);
    if (k == "volume") return single(r.volume, 0.0f, 4.0f);
    if (k == "normalize") return single(r.normalize, 0.0f, 1.0f);
    if (k == "tempo") return single(r.tempo, 1.0f, 1000.0f);
    if (k == "seed") {
      float s = 0;
      if (!single(s, 0.0f, 4294967295.0f)) return false;
      r.seed = static_cast<uint32_t>(s);
      return true;
    }
    if (k == "loop") {
      if (!count(0, 1, "nothing, 'on' or 'off'")) return false;
      if (tokens_.size() == 1 || tokens_[1] == "on")
        r.loop = true;
      else if (tokens_[1] == "off")
        r.loop = false;
      else
        return fail("'loop' expects 'on' or 'off', got '" + tokens_[1] + "'");
      return true;
    }
    // Feedback has to stay below 1 for the echo to die away; totalFrames() also divides by its
    // logarithm, which is zero at 1.
    if (k == "echo") {
      return count(2, 2, "<delay seconds> <feedback 0..1>") && number(1, r.echoDelay, 0.001f, 5.0f) &&
             number(2, r.echoFeedback, 0.0f, 0.95f);
    }
    if (isLayerKey(k)) {
      return fail("'" + k + "' belongs to a layer: start one with 'layer <waveform>' first");
    }
    return fail("unknown keyword '" + k + "'");
  }

  // Used only to choose the error text. The list has to follow parseLayer(); a keyword left out
  // would be reported as unknown instead of misplaced. 'volume' is absent because parseGlobal()
  // handles it earlier.
  static bool isLayerKey(const std::string& k) {
    static const char* kKeys[] = {"start",   "length",   "freq",      "env", "pan",  "duty",  "vibrato", "tremolo",
                                  "lowpass", "highpass", "resonance", "arp", "step", "notes", "repeat"};
    for (const char* name : kKeys) {
      if (k == name) return true;
    }
    return false;
  }

  bool parseLayer() {
    SynthLayer& l = *layer_;
    const std::string& k = key();
    if (k == "start") return single(l.start, 0.0f, 600.0f);
    if (k == "length") return single(l.length, 0.001f, 600.0f);
    if (k == "volume") return single(l.volume, 0.0f, 4.0f);
    if (k == "pan") return single(l.pan, -1.0f, 1.0f);
    if (k == "duty") return single(l.duty, 0.01f, 0.99f);
    // The lower limit must stay above zero because the filter divides by this value.
    if (k == "resonance") return single(l.resonance, 0.1f, 20.0f);
    if (k == "step") return single(l.stepBeats, 0.001f, 64.0f, "a step length in beats");
    // Sweeps need a start above zero: Sweep::isSet() takes zero as "no sweep", and the exponential
    // curve divides by the start value.
    if (k == "freq") return sweep(l.freq, 0.1f, 22000.0f);
    if (k == "lowpass") return sweep(l.lowpass, 10.0f, 22000.0f);
    if (k == "highpass") return sweep(l.highpass, 10.0f, 22000.0f);
    if (k == "env") {
      return count(4, 4, "4 values (attack decay sustain release)") && number(1, l.attack, 0.0f, 60.0f) &&
             number(2, l.decay, 0.0f, 60.0f) && number(3, l.sustain, 0.0f, 1.0f) && number(4, l.release, 0.0f, 60.0f);
    }
    if (k == "vibrato") {
      return count(2, 2, "<rate Hz> <depth semitones>") && number(1, l.vibratoRate, 0.0f, 100.0f) &&
             number(2, l.vibratoDepth, 0.0f, 24.0f);
    }
    if (k == "tremolo") {
      return count(2, 2, "<rate Hz> <depth 0..1>") && number(1, l.tremoloRate, 0.0f, 100.0f) &&
             number(2, l.tremoloDepth, 0.0f, 1.0f);
    }
    if (k == "repeat") {
      float times = 1;
      // count() would not do here, since its range would let three words through: 'repeat 4' has
      // two and 'repeat 4 every 0.5' has four.
      if (tokens_.size() != 2 && tokens_.size() != 4) {
        return fail("'repeat' expects <times> [every <seconds>]");
      }
      if (!number(1, times, 1.0f, 10000.0f)) return false;
      if (times != std::floor(times)) return fail("'repeat' expects a whole number of times");
      l.repeat = static_cast<int>(times);
      if (tokens_.size() == 2) return true;
      if (tokens_[2] != "every") return fail("'repeat' expects 'every' before the seconds");
      // The synth uses this interval for one-shot layers only; a note sequence repeats after its
      // own number of steps.
      return number(3, l.repeatEvery, 0.001f, 600.0f);
    }
    if (k == "arp") {
      if (tokens_.size() < 3) return fail("'arp' expects <step seconds> <semitones...>");
      if (!number(1, l.arpStep, 0.001f, 60.0f)) return false;
      // A second 'arp' line replaces the first, whereas further 'notes' lines extend the sequence.
      l.arp.clear();
      for (size_t i = 2; i < tokens_.size(); ++i) {
        float semis = 0;
        if (!number(i, semis, -48.0f, 48.0f)) return false;
        l.arp.push_back(semis);
      }
      return true;
    }
    if (k == "notes") return parseNotes(l);
    if (k == "duration" || k == "tempo" || k == "seed" || k == "loop" || k == "echo" || k == "normalize") {
      return fail("'" + k + "' applies to the whole sound and must come before the first layer");
    }
    return fail("unknown keyword '" + k + "'");
  }

  // Tokens: a note name (C4, F#3, Bb5) starts a note, '-' holds the previous one for
  // another step, '.' is a rest, 'x' and 'X' are soft and loud hits of the layer's freq.
  bool parseNotes(SynthLayer& l) {
    if (tokens_.size() < 2) return fail("'notes' expects at least one note, '.', '-' or 'x'");
    for (size_t i = 1; i < tokens_.size(); ++i) {
      const std::string& t = tokens_[i];
      // Each word takes one step, and numbering runs on from earlier 'notes' lines of the layer.
      // "C4 - . x" stores C4 at step 0 for two steps and a soft hit at step 3, and leaves
      // noteSteps at 4. The rest is visible only as a gap.
      const int step = l.noteSteps++;
      if (t == ".") {
        // After a rest there is nothing to hold. Without this, ". -" would lengthen the note
        // before the rest.
        holding_ = false;
      } else if (t == "-") {
        if (!holding_ || l.notes.empty()) {
          return fail("'-' at step " + std::to_string(step + 1) + " has no note to hold");
        }
        ++l.notes.back().steps;
      } else if (t == "x" || t == "X") {
        l.notes.push_back({step, 1, 0.0f, t == "X" ? 1.0f : 0.6f});
        holding_ = true;
      } else {
        const float f = noteFrequency(t);
        if (f <= 0.0f) {
          return fail("bad note '" + t + "': expected a name like C4, F#3 or Bb5, or . - x X");
        }
        l.notes.push_back({step, 1, f, 1.0f});
        holding_ = true;
      }
    }
    return true;
  }

  const std::string& file_;
  SoundRecipe& recipe_;
  RecipeError& error_;
  SynthLayer* layer_ = nullptr;  // stable: layers only grow at startLayer, which resets it
  Tokens tokens_;
  int line_ = 0;
  // True while the latest step started or held a note. It carries over to the next 'notes' line,
  // which may therefore begin with '-'.
  bool holding_ = false;
};

}  // namespace

std::string RecipeError::message() const {
  if (line > 0) return file + ":" + std::to_string(line) + ": " + what;
  return file + ": " + what;
}

bool SoundRecipeParser::parse(std::string_view text, const std::string& file, SoundRecipe& recipe, RecipeError& error) {
  Parser parser(file, recipe, error);
  return parser.run(text);
}

bool SoundRecipeParser::parseFile(const std::string& path, SoundRecipe& recipe, RecipeError& error, std::string* text) {
  // Recipes are a few hundred bytes; a larger file (or a FIFO or device) is refused unread.
  std::string own, problem;
  // Reads straight into the caller's string when there is one, so the text is there even if
  // parsing it fails.
  std::string& readText = text ? *text : own;
  RegularFile::Result read = RegularFile::read(path, kMaxFileBytes, &readText, &problem);
  if (read != RegularFile::Result::Read) {
    error = {path, 0, read == RegularFile::Result::Missing ? std::string("cannot open the file") : problem};
    return false;
  }
  return parse(readText, path, recipe, error);
}

}  // namespace engine
