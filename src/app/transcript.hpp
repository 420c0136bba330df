#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "engine/dev_log.hpp"
#include "engine/presentation.hpp"

namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace app {

// What the player sees and hears, written after each frame: scene loads, text labels that come into view
// or change, sounds, and the developer log when asked. A change of a label that had shown its text for
// `kQuietSeconds` is written at once; a label that keeps changing (a clock) is written at most once per
// `kSettleSeconds`, with its latest text.
class Transcript {
 public:
  static constexpr double kQuietSeconds = 1.0;
  static constexpr double kSettleSeconds = 5.0;

  Transcript(engine::Engine& engine, std::ostream& out, bool withLog);
  ~Transcript();
  Transcript(const Transcript&) = delete;
  Transcript& operator=(const Transcript&) = delete;
  void AfterFrame();
  // A line of its own, stamped with the play time since the run began (what the player does).
  void Write(const std::string& what);
  // A new run begins now: later lines are stamped from here.
  void BeginRun();

 private:
  struct Seen {
    std::string printed;  // the text last written, empty while out of view
    std::int64_t printedAtMicros = 0;
    std::string shown;  // the text in view, written or not
    std::int64_t shownSinceMicros = 0;
    bool quietChange = false;  // the text in view replaced one shown for kQuietSeconds or longer
    bool visible = false;
    std::uint32_t generation = 0;  // of the label in this handle slot
  };

  void SceneLoads();
  void Labels();
  void Sounds();
  void Log();
  void Hold(const engine::DevLog::Line& line);

  engine::Engine& engine_;
  std::ostream& out_;
  bool withLog_;
  std::uint64_t sceneLoad_ = 0;  // the engine's load count when the scene on display loaded
  std::int64_t runStartMicros_ = 0;
  std::vector<Seen> seen_;        // by the label's handle slot
  std::uint64_t soundsRead_ = 0;  // the number of the next record entry to write
  // Log lines heard as they were written, written out after the frame; slots are reused.
  std::vector<engine::DevLog::Line> logPending_;
  size_t logPendingCount_ = 0;
};

// The path of an object from its root, "Tutorial Panel/Slide 1/Text".
std::string PathOf(const engine::SceneObject& object);

}  // namespace app
