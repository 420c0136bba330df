/*
 * Feeds a game random actions and looks for broken state after each frame. RandomPlayer turns
 * draws from its own generator into calls on the player driver and keeps a short list of what it
 * did for failure messages. Invariants compares the scene with a record of its own, which the
 * first Check after a scene load starts afresh and the grab manager's event feeds. Check has to
 * run once after each frame, since it uses up the grabs collected since the last call.
 */
#include "random_player.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/presentation.hpp"
#include "interaction/component_spawner_limited.hpp"
#include "interaction/vr_button.hpp"
#include "vr/avatar.hpp"
#include "vr/grabbable.hpp"
#include "vr/placement_anchor.hpp"

namespace testkit {

namespace {

// Applied to each axis, so the points fill a cube and its corners lie about 1.39 from the head.
constexpr float kReach = 0.8f;  // from the head, world units
constexpr float kNear = 1.2f;   // a grabbable this close to the head can be taken
constexpr size_t kRecentActions = 24;

glm::vec3 HeadPosition(engine::Scene& scene) {
  const vr::LocalAvatar* avatar = vr::LocalAvatar::Of(scene);
  const engine::SceneObject* head = avatar != nullptr ? avatar->head.Get() : nullptr;
  return head != nullptr ? head->position() : glm::vec3(0.0f, 1.6f, 0.0f);
}

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(const glm::quat& q) { return Finite(glm::vec3(q.x, q.y, q.z)) && std::isfinite(q.w); }

size_t CountBelow(const engine::SceneObject& o) {
  size_t n = 1;
  for (size_t i = 0; i < o.childCount(); ++i) n += CountBelow(*o.child(i));
  return n;
}

std::string PoseProblem(const engine::SceneObject& o) {
  // World values are checked beside the local ones, since finite values combined down the tree can
  // overflow a float: 1e30 times 1e30 is infinite. A parent is tested before its children, so the
  // topmost broken object on a branch is named.
  if (!Finite(o.localPosition()) || !Finite(o.localRotation()) || !Finite(o.localScale()) ||
      !Finite(o.position()) || !Finite(o.rotation())) {
    return fmt::format("'{}' has a pose that is not finite", o.name());
  }
  for (size_t i = 0; i < o.childCount(); ++i) {
    if (std::string problem = PoseProblem(*o.child(i)); !problem.empty()) return problem;
  }
  return {};
}

template <class T>
bool Contains(const std::vector<engine::Handle<T>>& list, const engine::Handle<T>& h) {
  return std::find(list.begin(), list.end(), h) != list.end();
}

}  // namespace

size_t CountObjects(const engine::Scene& scene) {
  size_t n = 0;
  for (const auto& root : scene.roots()) n += CountBelow(*root);
  return n;
}

// --- the player

void RandomPlayer::Act(vr::PlayerDriver& driver, engine::Scene& scene) {
  const size_t count = 1 + Index(3);
  for (size_t i = 0; i < count; ++i) ActOnce(driver, scene);
}

void RandomPlayer::Note(std::string what) {
  recent_.push_back(std::move(what));
  if (recent_.size() > kRecentActions) recent_.pop_front();
}

std::string RandomPlayer::Recent() const {
  std::string out;
  for (const std::string& what : recent_) out += "  " + what + "\n";
  return out;
}

// The order of the draws decides what a seed plays, so an added or moved draw changes the games of
// existing seeds. The hand is drawn first, even for the arrow keys, which don't use it.
void RandomPlayer::ActOnce(vr::PlayerDriver& driver, engine::Scene& scene) {
  const vr::HandSide hand = Index(2) == 0 ? vr::HandSide::Left : vr::HandSide::Right;
  const glm::vec3 head = HeadPosition(scene);
  const auto withinReach = [&] {
    glm::vec3 p =
        head + glm::vec3(Uniform(-kReach, kReach), Uniform(-kReach, kReach), Uniform(-kReach, kReach));
    p.y = std::max(p.y, 0.05f);
    return p;
  };
  const auto time = scene.engine().time();
  // Ten equal chances: 0 to 8 have their cases and 9 falls to default.
  switch (Index(10)) {
    case 0: {
      const glm::vec3 p = withinReach();
      driver.SetHandPosition(hand, p);
      Note(fmt::format("{:.3f} s: {} hand to ({:.2f}, {:.2f}, {:.2f})", time, vr::HandName(hand), p.x, p.y,
                       p.z));
      break;
    }
    case 1:
      driver.GrabNearest(hand);
      Note(fmt::format("{:.3f} s: {} hand grabs what is within its reach", time, vr::HandName(hand)));
      break;
    case 2: {
      std::vector<vr::Grabbable*> near;
      for (vr::Grabbable* g : scene.FindAll<vr::Grabbable>()) {
        if (g->object().activeInHierarchy() && glm::distance(g->object().position(), head) < kNear)
          near.push_back(g);
      }
      // Index(0) would compute count - 1 as the largest size_t and pick far outside the vector, so
      // an empty list ends the action here, without a note. The same holds for the lists below.
      if (near.empty()) break;
      vr::Grabbable* g = near[Index(near.size())];
      driver.Grab(hand, *g);
      Note(fmt::format("{:.3f} s: {} hand grabs '{}'", time, vr::HandName(hand), g->object().name()));
      break;
    }
    case 3: {
      const glm::vec3 p = withinReach();
      // The hand is moved before it opens, so the drop is asked for at p.
      driver.SetHandPosition(hand, p);
      driver.LetGo(hand);
      Note(fmt::format("{:.3f} s: {} hand lets go at ({:.2f}, {:.2f}, {:.2f})", time, vr::HandName(hand), p.x,
                       p.y, p.z));
      break;
    }
    case 4: {
      const auto anchors = scene.FindAll<vr::PlacementAnchor>().ToVector();
      if (anchors.empty()) break;
      vr::PlacementAnchor* a = anchors[Index(anchors.size())];
      driver.SetHandPosition(hand, a->object().position());
      driver.LetGo(hand);
      Note(fmt::format("{:.3f} s: {} hand lets go over '{}'", time, vr::HandName(hand), a->object().name()));
      break;
    }
    case 5: {
      const auto buttons = scene.FindAll<interaction::VRButton>().ToVector();
      if (buttons.empty()) break;
      const interaction::VRButton* b = buttons[Index(buttons.size())];
      driver.Touch(hand, b->object());
      Note(fmt::format("{:.3f} s: {} hand touches '{}'", time, vr::HandName(hand), b->object().name()));
      break;
    }
    case 6: {
      const auto buttons = scene.FindAll<engine::UIButton>().ToVector();
      if (buttons.empty()) break;
      const engine::UIButton* b = buttons[Index(buttons.size())];
      driver.PressUI(hand, *b);
      Note(fmt::format("{:.3f} s: {} hand presses '{}'", time, vr::HandName(hand), b->object().name()));
      break;
    }
    case 7: {
      // Draws 0 to 4, so this count is tied to the enumerators of ControllerButton.
      const auto button = static_cast<vr::ControllerButton>(Index(5));
      driver.Press(hand, button);
      Note(fmt::format("{:.3f} s: {} controller button {}", time, vr::HandName(hand),
                       static_cast<int>(button)));
      break;
    }
    case 8: {
      const float degrees = Uniform(-90.0f, 90.0f);
      driver.TurnHand(hand, glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)));
      Note(fmt::format("{:.3f} s: {} wrist turns {:.0f} degrees", time, vr::HandName(hand), degrees));
      break;
    }
    default: {
      const engine::Key key = Index(2) == 0 ? engine::Key::UpArrow : engine::Key::DownArrow;
      driver.PressKey(key);
      Note(fmt::format("{:.3f} s: arrow key {}", time, key == engine::Key::UpArrow ? "up" : "down"));
      break;
    }
  }
}

// --- the invariants

Invariants::~Invariants() { Unsubscribe(); }

void Invariants::Unsubscribe() {
  // A null here means there is no manager left to unsubscribe from. The listener captures this, so
  // it must not outlive the object; the Reset below turns a second call into a no-op.
  if (vr::GrabManager* m = manager_.Get()) m->objectGrabbed.Unsubscribe(listener_);
  manager_.Reset();
}

void Invariants::SceneLoaded() {
  Unsubscribe();
  engine::Scene& scene = engine_.scene();
  objectsAtLoad_ = CountObjects(scene);
  spawners_.clear();
  grabbed_.clear();
  everHeld_.clear();
  for (interaction::ComponentSpawnerLimited* s : scene.FindAll<interaction::ComponentSpawnerLimited>())
    spawners_.push_back({s, {}, {}});
  if (vr::GrabManager* m = vr::GrabManager::Of(scene)) {
    manager_ = m;
    listener_ = m->objectGrabbed.Subscribe(
        [this](vr::GrabManager&, const vr::GrabEvent& e) { grabbed_.push_back(e.grabbable); });
  }
}

std::string Invariants::Check() {
  if (!engine_.hasScene()) return "no scene";
  // The count of loads is compared, not the build index, so a reload of the same scene also renews
  // the record. This comes before the checks, which would otherwise measure the new scene against
  // the old one's objects.
  if (engine_.sceneLoads() != sceneLoad_) {
    sceneLoad_ = engine_.sceneLoads();
    SceneLoaded();
  }
  const engine::Scene& scene = engine_.scene();
  if (std::string problem = scene.Validate(); !problem.empty()) return "Validate: " + problem;
  if (std::string problem = CheckPoses(); !problem.empty()) return problem;
  // With 300 objects at the load, 500 still pass and 501 are reported.
  if (const size_t n = CountObjects(scene); n > objectsAtLoad_ + kObjectsAboveLoad) {
    return fmt::format("{} objects, {} at the scene's load", n, objectsAtLoad_);
  }
  return CheckSpawners();
}

std::string Invariants::CheckPoses() const {
  for (const auto& root : engine_.scene().roots()) {
    if (std::string problem = PoseProblem(*root); !problem.empty()) return problem;
  }
  return {};
}

std::string Invariants::CheckSpawners() {
  // A copy is taken the first time a hand holds it: heard from the grab event (a grab and a let-go in the
  // same frame) or seen held now.
  std::vector<engine::Handle<vr::Grabbable>> heldNow = grabbed_;
  grabbed_.clear();
  for (vr::Grabbable* g : engine_.scene().FindAll<vr::Grabbable>()) {
    if (g->IsHeld()) heldNow.emplace_back(g);
  }
  for (SpawnerModel& m : spawners_) {
    const interaction::ComponentSpawnerLimited* s = m.spawner.Get();
    if (s == nullptr) continue;
    // Copies are gathered before the grabs are matched, so one spawned and taken in the same frame
    // is found. They stay listed here after the spawner drops them, until they are destroyed.
    for (const auto& copy : s->spawnedObjects) {
      if (!Contains(m.copies, copy)) m.copies.push_back(copy);
    }
    for (const auto& g : heldNow) {
      // Skips grabbables from elsewhere and copies already counted. A copy heard from the event
      // and also seen held is in heldNow twice, and one put down and picked up again comes back
      // later; everHeld_ lets each count once.
      if (!Contains(m.copies, g) || Contains(everHeld_, g)) continue;
      everHeld_.push_back(g);
      m.taken.push_back(g);
    }
    // Destroyed copies leave the list before the comparison: with three taken and one returned,
    // two remain and takenCount() has to be 2.
    std::erase_if(m.taken, [](const auto& g) { return g.Missing(); });
    std::erase_if(m.copies, [](const auto& g) { return g.Missing(); });
    if (s->takenCount() < 0.0f) {
      return fmt::format("spawner '{}' counts {} copies", s->object().name(), s->takenCount());
    }
    if (s->takenCount() != static_cast<float>(m.taken.size())) {
      return fmt::format("spawner '{}' counts {} copies, {} are taken and not returned", s->object().name(),
                         s->takenCount(), m.taken.size());
    }
  }
  return {};
}

}  // namespace testkit
