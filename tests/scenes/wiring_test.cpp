/*
 * Checks how a wiring plan records the connections a build makes, and how it can leave a chosen
 * one out. Build is the common sample: it makes four wirings in a scene context and one in a
 * template context that runs twice. It takes no plan as an argument; a plan acts on it by being
 * alive during the call, so each test creates the plan before building. The tests then read the
 * plan's list or inspect the holders that Build returns.
 */
#include "scenes/wiring.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/test_scene.hpp"

namespace {

using engine::SceneObject;

struct Holder : engine::Script {
  engine::Handle<SceneObject> target;
  std::vector<engine::Handle<SceneObject>> list;
  engine::ActionList onUse;
  int used = 0;
  void Use() { ++used; }
  std::string ErrorOwner() const override { return "Holder"; }
};

// A scene's build wires a field, two list entries and a binding; a template built inside it (once per
// copy, twice here) wires a field of its own.
struct Wired {
  Holder* holder = nullptr;
  std::vector<Holder*> copies;
};
// The scene owns the holders; the result only points at them. Repeated builds in one scene add
// further objects with the same names, which is why the tests use these pointers and do not search
// by name.
Wired Build(engine::Scene& scene) {
  const scenes::WiringPlan::Context build("scene 0");
  Wired out;
  SceneObject& root = scene.CreateObject("Root");
  Holder& h = root.Add<Holder>();
  scenes::Wire(h, "target", h.target, &scene.CreateObject("Target"));
  for (const char* name : {"A", "B"}) scenes::WireInto(h, "list", h.list, &scene.CreateObject(name));
  scenes::WireBinding(h, "onUse", h.onUse, engine::Bind(h, &Holder::Use));
  // Capturing the local result by reference works because both Instantiate calls run the lambda
  // before Build returns, and the template itself ends with the function.
  const engine::ObjectTemplate copy{"Copy", [&out](SceneObject& o) {
                                      const scenes::WiringPlan::Context inner("template Copy");
                                      Holder& c = o.Add<Holder>();
                                      scenes::Wire(c, "target", c.target, &o);
                                      out.copies.push_back(&c);
                                    }};
  scene.Instantiate(copy);
  scene.Instantiate(copy);
  out.holder = &h;
  return out;
}

std::vector<std::string> Names(const std::vector<scenes::Wiring>& wirings) {
  std::vector<std::string> out;
  for (const auto& w : wirings) out.push_back(w.context + " #" + std::to_string(w.index) + " " + w.Name());
  return out;
}

TEST(Wiring, APlanListsTheWiringsOfEachContextOnceAndWithoutAPlanEveryOneIsMade) {
  testing_support::TestEngine world;
  Wired plain = Build(world.scene());
  EXPECT_FALSE(plain.holder->target.Missing());
  EXPECT_EQ(plain.holder->list.size(), 2u);

  // The build above ran before this plan existed and therefore adds nothing to its list. The
  // template runs twice in the next build, yet its wiring is listed once, as #0 of its own
  // context.
  const scenes::WiringPlan plan;
  Build(world.scene());
  EXPECT_EQ(Names(plan.wirings()),
            (std::vector<std::string>{"scene 0 #0 Holder.target", "scene 0 #1 Holder.list[0]",
                                      "scene 0 #2 Holder.list[1]", "scene 0 #3 Holder.onUse[0]",
                                      "template Copy #0 Holder.target"}));
}

// Each removal is tried with a fresh plan that lives for one loop pass. The indexes are those of
// the context's list: in "scene 0", 0 is the target, 1 is list[0] and 3 is the binding. Removing 1
// leaves list[0] empty while list[1] is still made at its own place.
TEST(Wiring, ALeftOutWiringStaysUnsetInEveryBuildOfItsContextAndTheRestIsMade) {
  testing_support::TestEngine world;
  const struct {
    const char* context;
    size_t index;
  } removals[] = {{"scene 0", 0}, {"scene 0", 1}, {"scene 0", 3}, {"template Copy", 0}};
  for (const auto& r : removals) {
    SCOPED_TRACE(std::string(r.context) + " #" + std::to_string(r.index));
    const scenes::WiringPlan plan(scenes::WiringPlan::Removal{r.context, r.index});
    const Wired w = Build(world.scene());
    EXPECT_TRUE(plan.leftOut());
    const bool field = std::string(r.context) == "scene 0";
    EXPECT_EQ(w.holder->target.Missing(), field && r.index == 0);
    ASSERT_EQ(w.holder->list.size(), 2u) << "a left-out entry keeps its place";
    EXPECT_EQ(w.holder->list[0].Missing(), field && r.index == 1);
    EXPECT_FALSE(w.holder->list[1].Missing());
    // A removal in the template's context hits both copies, while one in the scene's context
    // leaves their targets set.
    for (const Holder* copy : w.copies) EXPECT_EQ(copy->target.Missing(), !field);

    // A binding left out calls nothing, and its list says so once.
    world.engine.log().Clear();
    w.holder->onUse.Invoke(*w.holder, "onUse");
    w.holder->onUse.Invoke(*w.holder, "onUse");
    const bool binding = field && r.index == 3;
    EXPECT_EQ(w.holder->used, binding ? 0 : 2);
    EXPECT_EQ(world.engine.log().Texts(),
              binding ? std::vector<std::string>{"Holder: onUse[0] is not set"} : std::vector<std::string>{});
  }
}

}  // namespace
