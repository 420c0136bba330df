/*
 * Turns the command line into Options and plays the scripted run with them, printing a transcript.
 * Main plays only when parsing succeeds and no help was asked for; Run makes the seeded engine and
 * Play drives it. The options that take a value sit in one table, which the parser, its error
 * messages and the usage text share. In each frame of Play the player acts, the engine steps, a
 * fresh scene load may begin the next run, and the transcript catches up, in that order.
 */
#include "app/program.hpp"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <limits>
#include <ostream>
#include <string_view>

#include <fmt/format.h>

#include "app/scripted_player.hpp"
#include "app/scripted_run.hpp"
#include "app/transcript.hpp"
#include "engine/engine.hpp"
#include "engine/play_time.hpp"
#include "scenes/scenes.hpp"

namespace app {

namespace {

constexpr std::string_view kSynopsis =
    "solarhaus play [--fps N] [--seed N] [--runs N] [--log] [--max-seconds S] [--voice boy|girl] "
    "[--answers right|wrong-first]";

// Quotes an argument for a one-line message: at most 40 bytes of it, whole UTF-8 sequences only, control
// characters shown as '?'.
std::string Quote(std::string_view text) {
  constexpr size_t kLimit = 40;
  size_t n = std::min(text.size(), kLimit);
  // text[n] is the first byte left out. While it is a continuation byte the cut falls inside a
  // character, so n moves back to that character's lead byte: a three-byte character starting at
  // byte 39 is dropped whole and 39 bytes remain.
  if (n < text.size()) {
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  }
  std::string quoted = "'";
  for (char c : text.substr(0, n)) {
    const auto u = static_cast<unsigned char>(c);
    quoted += u < 0x20 || u == 0x7F ? '?' : c;
  }
  if (n < text.size()) quoted += "...";
  return quoted + "'";
}

// Succeeds only when the whole text is one number that fits T: from_chars takes no leading space
// or plus sign, and the test on ptr turns down "72x". That last case has already written 72 to
// `value`, so a false result does not mean `value` is unchanged.
template <class T>
bool ReadNumber(std::string_view text, T& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end;
}

// An option followed by its value.
struct ValueOption {
  std::string_view name;
  std::string_view placeholder;
  std::string_view what;
  std::string takes;  // the values it accepts
  std::string byDefault;
  bool (*read)(std::string_view text, Options& options);
};

// Reads one of two words into `value`.
template <class T>
bool ReadWord(std::string_view text, std::string_view first, T firstValue, std::string_view second,
              T secondValue, T& value) {
  if (text != first && text != second) return false;
  value = text == first ? firstValue : secondValue;
  return true;
}

// Built on the first call and kept. The numeric limits and defaults are formatted from the
// constants and a default Options, so the help text follows them; the defaults of the two word
// options are spelled out here and must be changed together with Options.
const std::vector<ValueOption>& ValueOptions() {
  static const Options defaults;
  static const std::vector<ValueOption> table = {
      {"--fps", "N", "frames per second", fmt::format("a whole number from {} to {}", kMinFps, kMaxFps),
       fmt::format("{}", defaults.fps),
       [](std::string_view text, Options& options) {
         // A local takes the number first, so a value out of range never reaches `options`.
         int fps = 0;
         if (!ReadNumber(text, fps) || fps < kMinFps || fps > kMaxFps) return false;
         options.fps = fps;
         return true;
       }},
      {"--seed", "N", "seed of the random numbers",
       fmt::format("a whole number from 0 to {}", std::numeric_limits<std::uint32_t>::max()),
       fmt::format("{}", defaults.seed),
       [](std::string_view text, Options& options) { return ReadNumber(text, options.seed); }},
      {"--runs", "N", "runs one after another", fmt::format("a whole number from 1 to {}", kMaxRuns),
       fmt::format("{}", defaults.runs),
       [](std::string_view text, Options& options) {
         int runs = 0;
         if (!ReadNumber(text, runs) || runs < 1 || runs > kMaxRuns) return false;
         options.runs = runs;
         return true;
       }},
      {"--max-seconds", "S", "seconds of play per run",
       fmt::format("a number above 0 and at most {}", kMaxSeconds), fmt::format("{}", defaults.maxSeconds),
       [](std::string_view text, Options& options) {
         double seconds = 0.0;
         // NaN fails both comparisons, infinity the upper bound.
         if (!ReadNumber(text, seconds) || !(seconds > 0.0 && seconds <= kMaxSeconds)) return false;
         options.maxSeconds = seconds;
         return true;
       }},
      {"--voice", "V", "the figure the player takes", "boy or girl", "boy",
       [](std::string_view text, Options& options) {
         return ReadWord(text, "boy", Voice::Boy, "girl", Voice::Girl, options.voice);
       }},
      {"--answers", "A", "how the player answers the questions", "right or wrong-first", "right",
       [](std::string_view text, Options& options) {
         return ReadWord(text, "right", Answers::Right, "wrong-first", Answers::WrongFirst, options.answers);
       }},
  };
  return table;
}

bool IsHelp(std::string_view arg) { return arg == "--help" || arg == "-h"; }

}  // namespace

bool ParseOptions(const std::vector<std::string>& args, Options& options, std::string& error) {
  if (args.empty()) {
    error = fmt::format("usage: {}", kSynopsis);
    return false;
  }
  if (IsHelp(args[0])) {
    options.help = true;
    return true;
  }
  if (args[0] != "play") {
    error = fmt::format("unknown command {}; usage: {}", Quote(args[0]), kSynopsis);
    return false;
  }
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Help wins over whatever follows it, even a bad option, but a mistake before it is still
    // reported.
    if (IsHelp(arg)) {
      options.help = true;
      return true;
    }
    if (arg == "--log") {
      options.log = true;
      continue;
    }
    const ValueOption* option = nullptr;
    for (const ValueOption& o : ValueOptions()) {
      if (arg == o.name) option = &o;
    }
    if (option == nullptr) {
      error = fmt::format("unknown option {}", Quote(arg));
      return false;
    }
    if (i + 1 >= args.size()) {
      error = fmt::format("{} needs {}: {}", arg, option->what, option->takes);
      return false;
    }
    // The next argument is the value whatever it looks like: "--fps --log" fails with '--log' as a
    // bad number instead of turning the log on.
    const std::string& value = args[++i];
    if (!option->read(value, options)) {
      error = fmt::format("{} takes {}, not {}", arg, option->takes, Quote(value));
      return false;
    }
  }
  // A run shorter than one frame would play nothing and still report success.
  if (options.maxSeconds * options.fps < 1.0) {
    // Checked after the loop because the two options may come in either order: 0.01 s is 0.72 of a
    // frame at 72 frames per second, but 10 frames at 1000.
    error = fmt::format("--max-seconds {} is shorter than one frame at {} frames per second",
                        options.maxSeconds, options.fps);
    return false;
  }
  return true;
}

std::string Usage() {
  std::string usage = fmt::format(
      "usage: {}\n"
      "Plays the run headlessly and prints what the player sees and hears.\n",
      kSynopsis);
  for (const ValueOption& o : ValueOptions()) {
    usage += fmt::format("  {:<16} {}, {} (default {})\n", fmt::format("{} {}", o.name, o.placeholder),
                         o.what, o.takes, o.byDefault);
  }
  return usage +
         fmt::format("  {:<16} print the developer log\n  {:<16} print this text\n", "--log", "--help");
}

int Run(const Options& options, std::ostream& out) {
  engine::Engine engine(options.seed);
  return Play(options, out, engine);
}

int Play(const Options& options, std::ostream& out, engine::Engine& engine) {
  assert(options.fps >= kMinFps && options.fps <= kMaxFps);
  assert(options.maxSeconds > 0.0 && options.maxSeconds <= kMaxSeconds);
  assert(options.runs >= 1 && options.runs <= kMaxRuns);
  scenes::RegisterAll(engine);
  engine.LoadSceneNow(0);
  Transcript transcript(engine, out, options.log);
  ScriptedPlayer player(engine, TheRun({options.voice, options.answers, options.seed}), options.runs);
  const auto report = [&](const std::string& what) { transcript.Write("does: " + what); };
  transcript.AfterFrame();
  // Frame deltas in whole microseconds that add up exactly to whole seconds from the start of each run, so
  // that every run steps the same frames (a frame boundary that meets a physics step by a microsecond's
  // rounding falls the same way each time); the last frame ends at or before the play time asked for, or a
  // while after the player's last step in the run's last scene.
  const auto maxMicros = engine::SecondsToMicros(options.maxSeconds) * options.runs;
  // Multiplying before dividing keeps the fraction until the end, where it is cut off: 2.5 s at 3
  // frames per second gives 7 frames. The largest options reach 3.6e14 before the division, well
  // within 64 bits.
  const std::int64_t totalFrames = maxMicros * options.fps / 1000000;
  std::int64_t last = 0;
  std::int64_t runFrame = 0;  // the frame before the run's first
  std::int64_t endMicros = -1;
  int runsBegun = 1;
  std::uint64_t sceneLoads = engine.sceneLoads();
  for (std::int64_t f = 1; f <= totalFrames && (endMicros < 0 || engine.timeMicros() < endMicros); ++f) {
    player.BeforeFrame(report);
    // Set once, in the first frame that finds the player done; from then on the loop condition
    // stops at this time or at totalFrames, whichever comes first.
    if (endMicros < 0 && player.done()) {
      endMicros = engine.timeMicros() + engine::SecondsToMicros(kLingerSeconds);
    }
    // Each frame's end is computed from the run's start and the delta is the difference, so
    // rounding never accumulates. At 72 frames per second the first deltas are 13888, 13889 and
    // 13889, and frame 72 ends at exactly 1000000.
    const std::int64_t now = (f - runFrame) * 1000000 / options.fps;
    engine.Step(now - last);
    last = now;
    // The tutorial that the reset brings back begins the next run, if there is one.
    if (engine.sceneLoads() != sceneLoads) {
      sceneLoads = engine.sceneLoads();
      // The load count is compared above because a build index alone would not show a scene
      // loading again. After the last run the tutorial loads once more, but runsBegun has then
      // reached `runs`, so that load starts no new run and the frame numbering goes on.
      if (engine.scene().buildIndex() == 0 && runsBegun < options.runs) {
        ++runsBegun;
        transcript.BeginRun();
        runFrame = f;
        last = 0;
      }
    }
    transcript.AfterFrame();
  }
  out << "Played " << engine.time() << " s in " << engine.frameCount() << " frames\n";
  return 0;
}

int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Options options;
  std::string error;
  if (!ParseOptions(args, options, error)) {
    err << "solarhaus: " << error << "\n";
    return 2;
  }
  int code = 0;
  if (options.help) {
    out << Usage();
  } else {
    code = Run(options, out);
  }
  // Flushing brings out write errors still hidden in the buffer, for the usage text as well as for
  // a run; they replace the exit code with 1.
  if (!out.flush()) {
    err << "solarhaus: the output could not be written\n";
    return 1;
  }
  return code;
}

}  // namespace app
