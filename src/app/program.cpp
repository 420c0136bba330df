#include "app/program.hpp"

#include <charconv>
#include <ostream>

#include "engine/engine.hpp"
#include "scenes/scenes.hpp"

namespace app {

namespace {

template <class T>
bool ParseNumber(const std::string& text, T& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end;
}

}  // namespace

bool ParseOptions(const std::vector<std::string>& args, Options& options, std::string& error) {
  if (args.empty() || args[0] != "play") {
    error = "usage: solarhaus play [--fps N] [--seed N] [--log] [--max-seconds S]";
    return false;
  }
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](const char* what) -> const std::string* {
      if (i + 1 >= args.size()) {
        error = a + " needs " + what;
        return nullptr;
      }
      return &args[++i];
    };
    if (a == "--log") {
      options.log = true;
    } else if (a == "--fps") {
      const std::string* v = value("a number of frames per second");
      if (v == nullptr) return false;
      if (!ParseNumber(*v, options.fps) || options.fps < 1 || options.fps > 1000) {
        error = "--fps takes a whole number from 1 to 1000, not '" + *v + "'";
        return false;
      }
    } else if (a == "--seed") {
      const std::string* v = value("a number");
      if (v == nullptr) return false;
      if (!ParseNumber(*v, options.seed)) {
        error = "--seed takes a whole number, not '" + *v + "'";
        return false;
      }
    } else if (a == "--max-seconds") {
      const std::string* v = value("a number of seconds");
      if (v == nullptr) return false;
      if (!ParseNumber(*v, options.maxSeconds) || !(options.maxSeconds > 0)) {
        error = "--max-seconds takes a positive number, not '" + *v + "'";
        return false;
      }
    } else {
      error = "unknown option '" + a + "'";
      return false;
    }
  }
  return true;
}

int Run(const Options& options, std::ostream& out) {
  engine::Engine engine(options.seed);
  engine.log().SetEcho(options.log);
  scenes::RegisterAll(engine);
  engine.LoadSceneNow(0);
  out << "Scene " << engine.scene().buildIndex() << " loaded\n";
  // Frame deltas in whole microseconds that add up exactly to whole seconds.
  const auto totalFrames = static_cast<std::int64_t>(options.maxSeconds * options.fps);
  std::int64_t last = 0;
  for (std::int64_t f = 1; f <= totalFrames; ++f) {
    const std::int64_t now = f * 1000000 / options.fps;
    engine.Step(now - last);
    last = now;
  }
  out << "Played " << engine.time() << " s in " << engine.frameCount() << " frames\n";
  return 0;
}

}  // namespace app
