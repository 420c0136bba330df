/*
 * Checks when the engine runs a script's callbacks as objects are built, activated, reparented and
 * destroyed, and what handles and type lookups return meanwhile. A test typically hands the engine
 * a builder function, keeps pointers to what was built, then changes flags or steps frames. The
 * recording scripts append "name:Callback" entries to a vector the test owns, and mostly the whole
 * vector is compared, so an extra, missing or misplaced call fails. That vector is declared ahead
 * of the engine, because scripts hold a reference to it and can still write while the engine is
 * torn down. The lookup tests instead compare list sizes, or attachment names joined in list
 * order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "test_scene.hpp"

namespace {

using testing_support::Recorder;
using testing_support::TestEngine;

// Plain pointers into a scene, null until BuildTree fills them. They own nothing and dangle once
// the objects are destroyed, which is why the destroy test turns them into handles first.
struct Tree {
  engine::SceneObject* root = nullptr;
  engine::SceneObject* child = nullptr;
  Recorder* rootScript = nullptr;
  Recorder* childScript = nullptr;
};

// Makes a root with one child and a recording script on each, named after its object. The result
// is returned by value, so a test can copy it out of the builder and use it after the load.
Tree BuildTree(engine::Scene& s, std::vector<std::string>& log) {
  Tree t;
  t.root = &s.CreateObject("root");
  t.child = &s.CreateObject("child", t.root);
  t.rootScript = &t.root->Add<Recorder>(log, "root");
  t.childScript = &t.child->Add<Recorder>(log, "child");
  return t;
}

TEST(Lifecycle, ABuiltSceneWakesParentBeforeChildAfterTheBuild) {
  std::vector<std::string> log;
  TestEngine t([&](engine::Scene& s) {
    BuildTree(s, log);
    EXPECT_TRUE(log.empty()) << "no callback may run while the builder sets fields";
  });
  // The root gets both its callbacks before the child gets its first one; it is not a pass of
  // creates followed by a pass of enables.
  EXPECT_EQ(log, (std::vector<std::string>{"root:Create", "root:Enable", "child:Create", "child:Enable"}));
}

TEST(Lifecycle, ActivationChangesRunCallbacksOnlyOnRealChanges) {
  std::vector<std::string> log;
  Tree tree;
  TestEngine t([&](engine::Scene& s) { tree = BuildTree(s, log); });
  // Runs the first frame so that the start callbacks are over, then drops what was logged; the
  // comparison below sees just the flag changes.
  t.Frame();
  log.clear();

  tree.root->SetActive(true);  // already active: nothing
  tree.child->SetActive(false);
  tree.child->SetActive(false);  // already inactive: nothing
  tree.root->SetActive(false);   // the child is inactive itself: only the root hears it
  tree.child->SetActive(true);   // still under an inactive parent: nothing
  tree.root->SetActive(true);
  tree.childScript->SetEnabled(false);
  tree.childScript->SetEnabled(false);

  // Eight calls leave five entries. Turning the root back on reaches the child as well, because
  // the child's own flag was set to true while the root was still off. The last entry comes from
  // the script's own flag, with its object still active.
  EXPECT_EQ(log, (std::vector<std::string>{"child:Disable", "root:Disable", "root:Enable", "child:Enable",
                                           "child:Disable"}));
}

TEST(Lifecycle, AnObjectFirstActivatedLaterIsCreatedThenAndStartsBeforeItsFirstFrame) {
  std::vector<std::string> log;
  engine::SceneObject* late = nullptr;
  TestEngine t([&](engine::Scene& s) {
    late = &s.CreateObject("late");
    late->Add<Recorder>(log, "late");
    // Turned off inside the builder, before anything wakes, so even the create callback is put off
    // until the first activation.
    late->SetActive(false);
  });
  t.Frame();
  EXPECT_TRUE(log.empty());
  late->SetActive(true);
  t.Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"late:Create", "late:Enable", "late:Start", "late:PhysicsStep",
                                           "late:Frame", "late:LateFrame"}));
}

// In a running scene the callbacks run before Add returns, so a field set on the returned script
// comes too late for its OnCreate and OnEnable. Inside a builder they wait until the build is
// over.
TEST(Lifecycle, AScriptAddedAtRunTimeIsCreatedInsideTheAddCall) {
  std::vector<std::string> log;
  TestEngine t;
  engine::SceneObject& o = t.scene().CreateObject("o");
  o.Add<Recorder>(log, "added");
  EXPECT_EQ(log, (std::vector<std::string>{"added:Create", "added:Enable"}));
}

TEST(Lifecycle, ADisabledScriptIsCreatedButNotEnabledOrStarted) {
  std::vector<std::string> log;
  Recorder* r = nullptr;
  TestEngine t([&](engine::Scene& s) {
    r = &s.CreateObject("o").Add<Recorder>(log, "r");
    r->SetEnabled(false);
  });
  t.Frame();
  // Create depends on the object being active, not on the script's own flag; enable and start wait
  // for that flag.
  EXPECT_EQ(log, (std::vector<std::string>{"r:Create"}));
  r->SetEnabled(true);
  t.Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"r:Create", "r:Enable", "r:Start", "r:PhysicsStep", "r:Frame",
                                           "r:LateFrame"}));
}

TEST(Lifecycle, ScriptsCreatedDuringAFramePassJoinTheNextPass) {
  std::vector<std::string> log;
  // Adds one recorded object from inside the frame callback; the flag stops later frames from
  // adding more. The log is a pointer because it is set after Add has constructed the script.
  struct Spawner : engine::Script {
    std::vector<std::string>* log = nullptr;
    bool spawned = false;
    void OnFrame() override {
      if (spawned) return;
      spawned = true;
      scene().CreateObject("spawned").Add<Recorder>(*log, "spawned");
    }
  };
  TestEngine t([&](engine::Scene& s) { s.CreateObject("spawner").Add<Spawner>().log = &log; });
  t.Frame(10000);  // no physics step in these frames
  // Create and enable ran inside the Add call, but the new script got neither a start nor the rest
  // of that frame's callbacks.
  EXPECT_EQ(log, (std::vector<std::string>{"spawned:Create", "spawned:Enable"}));
  // The second 10000 us brings the banked time to 20000 us, one whole physics step, so a
  // PhysicsStep entry appears between the start and the frame callback.
  t.Frame(10000);
  EXPECT_EQ(log, (std::vector<std::string>{"spawned:Create", "spawned:Enable", "spawned:Start",
                                           "spawned:PhysicsStep", "spawned:Frame", "spawned:LateFrame"}));
}

TEST(Lifecycle, DestroyIsDeferredIdempotentAndLeavesHandlesMissing) {
  std::vector<std::string> log;
  Tree tree;
  TestEngine t([&](engine::Scene& s) { tree = BuildTree(s, log); });
  t.Frame();
  log.clear();
  // The handles are taken while the objects still exist; the raw pointers must not be followed
  // after the frame below.
  const engine::Handle<engine::SceneObject> root(tree.root);
  const engine::Handle<engine::SceneObject> child(tree.child);
  const engine::Handle<Recorder> childScript(tree.childScript);

  t.scene().Destroy(*tree.root);
  // The second request must add nothing: the log below holds one disable and one destroy for each
  // script. The child goes with its root, and both disables come before the first destroy.
  t.scene().Destroy(*tree.root);
  EXPECT_FALSE(root.Missing()) << "destroy waits for the end of the frame";
  t.Frame(10000);

  EXPECT_TRUE(root.Missing());
  EXPECT_TRUE(child.Missing());
  EXPECT_TRUE(childScript.Missing());
  EXPECT_TRUE(engine::Handle<engine::SceneObject>().Missing()) << "a handle never set is missing";
  // An object whose destroy is requested takes part in no further stage.
  EXPECT_EQ(log,
            (std::vector<std::string>{"root:Disable", "child:Disable", "root:Destroy", "child:Destroy"}));
  EXPECT_EQ(t.scene().Validate(), "");
}

TEST(Lifecycle, ASlotReusedByANewObjectDoesNotReviveOldHandles) {
  TestEngine t;
  engine::SceneObject& first = t.scene().CreateObject("first");
  const engine::Handle<engine::SceneObject> old(&first);
  t.scene().Destroy(first);
  // The destroy is carried out at the end of this frame. Without it the first object would still
  // exist when the second is made, and its slot could not be taken over.
  t.Frame();
  engine::SceneObject& second = t.scene().CreateObject("second");
  EXPECT_TRUE(old.Missing());
  EXPECT_EQ(engine::Handle<engine::SceneObject>(&second).Get(), &second);
}

// Runs a callback of the test's choosing when it is enabled or destroyed.
class Hook : public Recorder {
 public:
  using Recorder::Recorder;
  // A function left empty is skipped, so a hook with none set logs just as a plain Recorder does.
  std::function<void()> onEnable;
  std::function<void()> onDestroy;
  // Run from the frame callback too, again after the hook's own entry is written.
  std::function<void()> onFrame;

 protected:
  void OnEnable() override {
    Recorder::OnEnable();
    // Called after the entry is logged, so whatever the function causes appears behind it, as
    // "added:Create" does behind "parent:Enable" below.
    if (onEnable) onEnable();
  }
  void OnDestroy() override {
    Recorder::OnDestroy();
    if (onDestroy) onDestroy();
  }
  void OnFrame() override {
    Recorder::OnFrame();
    if (onFrame) onFrame();
  }
};

TEST(Lifecycle, EnableAndDisableFireOnceEvenWhenCallbacksChangeTheTreeDuringTheWalk) {
  std::vector<std::string> log;
  Hook* parent = nullptr;
  engine::SceneObject* child = nullptr;
  TestEngine t([&](engine::Scene& s) {
    engine::SceneObject& p = s.CreateObject("parent");
    child = &s.CreateObject("child", &p);
    child->Add<Recorder>(log, "child");
    // Added after the child's script, yet its callbacks come first in the log: the walk follows
    // the tree from parent to child, not the order in which scripts were added.
    parent = &p.Add<Hook>(log, "parent");
  });
  log.clear();

  // A parent's enable adds a script to a child the walk has not reached yet: it is enabled once.
  parent->onEnable = [&] { child->Add<Recorder>(log, "added"); };
  parent->object().SetActive(false);
  parent->object().SetActive(true);
  // The added script is enabled inside its own Add call, ahead of the child's older script. The
  // walk then reaches the child and must pass over the added one, which is already enabled.
  EXPECT_EQ(log, (std::vector<std::string>{"parent:Disable", "child:Disable", "parent:Enable", "added:Create",
                                           "added:Enable", "child:Enable"}));

  // A parent's enable hides a child the walk would enable next: that child is not disabled twice.
  log.clear();
  // Replaces the earlier function, so no third script is added in this round.
  parent->onEnable = [&] { child->SetActive(false); };
  parent->object().SetActive(false);
  parent->object().SetActive(true);
  // On the way back up only the parent is enabled. Its callback hides the child before the walk
  // gets there, so the child's two scripts were never enabled again and have no disable to report.
  EXPECT_EQ(log,
            (std::vector<std::string>{"parent:Disable", "child:Disable", "added:Disable", "parent:Enable"}));
}

TEST(Lifecycle, CallbacksThatCreateOrStartThingsWhileTheSceneUnloadsAreSafe) {
  std::vector<std::string> log;
  // The loop never ends by itself, so a routine left behind by the unload would still be counted
  // at the end of the test.
  struct Looper : engine::Script {
    engine::Routine Loop() {
      for (;;) co_await engine::NextFrame();
    }
  };
  engine::Engine e;
  e.RegisterScene(0, [&](engine::Scene& s) {
    engine::SceneObject& o = s.CreateObject("o");
    auto& looper = o.Add<Looper>();
    auto& hook = o.Add<Hook>(log, "hook");
    // The captured names are themselves references, so the function refers to the scene and script
    // rather than to the builder's locals and can run long after the builder has returned.
    hook.onDestroy = [&s, &looper, &log] {
      looper.StartRoutine(looper.Loop());  // on a script about to be freed
      s.CreateObject("late").Add<Recorder>(log, "late");
    };
  });
  e.RegisterScene(1, [](engine::Scene& s) { s.CreateObject("next"); });
  e.LoadSceneNow(0);
  e.Step(20000);
  e.LoadScene(1);
  e.Step(20000);
  e.Step(20000);
  EXPECT_EQ(e.routines().size(), 0u);
  EXPECT_EQ(std::count(log.begin(), log.end(), "late:Create"), 0)
      << "nothing wakes in a scene being unloaded";
}

TEST(Lifecycle, ScriptsOnAnObjectDestroyedEarlierInAStageAreSkipped) {
  std::vector<std::string> log;
  Hook* first = nullptr;
  TestEngine t([&](engine::Scene& s) {
    engine::SceneObject& o = s.CreateObject("o");
    first = &o.Add<Hook>(log, "first");
    o.Add<Recorder>(log, "second");
  });
  t.Frame(10000);
  log.clear();
  first->onFrame = [&] { t.scene().Destroy(first->object()); };
  // The two 10000 us frames add up to one physics step, which both scripts get. The destroy then
  // comes from the first script's frame callback, so the second gets no frame callback and neither
  // gets a late one, though the object itself lives until the end of the frame.
  t.Frame(10000);
  EXPECT_EQ(log,
            (std::vector<std::string>{"first:PhysicsStep", "second:PhysicsStep", "first:Frame",
                                      "first:Disable", "second:Disable", "first:Destroy", "second:Destroy"}));
}

TEST(Lookup, ActiveDescendantLookupsSkipInactiveObjectsButFindDisabledAttachments) {
  std::vector<std::string> log;  // outlives the engine, whose unload still reports
  TestEngine t;
  engine::SceneObject& root = t.scene().CreateObject("root");
  engine::SceneObject& shown = t.scene().CreateObject("shown", &root);
  engine::SceneObject& hidden = t.scene().CreateObject("hidden", &root);
  engine::SceneObject& underHidden = t.scene().CreateObject("underHidden", &hidden);
  Recorder& onShown = shown.Add<Recorder>(log, "shown");
  hidden.Add<Recorder>(log, "hidden");
  underHidden.Add<Recorder>(log, "underHidden");
  // This also takes out "underHidden", whose own flag stays true: an active lookup depends on the
  // whole chain of parents.
  hidden.SetActive(false);
  onShown.SetEnabled(false);

  EXPECT_EQ(root.FindActiveInChildren<Recorder>(), &onShown)
      << "a disabled attachment on an active object is found";
  EXPECT_EQ(root.FindAllActiveInChildren<Recorder>().size(), 1u);
  // Counts the scripts on "shown", "hidden" and "underHidden"; the active lookup above leaves just
  // the first.
  EXPECT_EQ(root.GetAllIncludingInactive<Recorder>().size(), 3u);
  EXPECT_EQ(hidden.FindActiveInChildren<Recorder>(), nullptr) << "the inactive object itself is skipped";
  // A direct Get ignores the active state, and an object's own attachments come before those of
  // its descendants in the full list.
  EXPECT_EQ(hidden.Get<Recorder>(), hidden.GetAllIncludingInactive<Recorder>()[0]);
}

}  // namespace

namespace {

// Has no callbacks or data, so these tests depend on nothing but how many entries a list holds.
struct Marker final : engine::Attachment {};

TEST(Lookups, ALoopOverAllOfATypeWalksTheListAsItBeganWhileItsBodyAddsMore) {
  testing_support::TestEngine t([](engine::Scene& s) {
    for (int i = 0; i < 3; ++i) s.CreateObject("m").Add<Marker>();
  });
  engine::Scene& scene = t.scene();
  int visited = 0;
  // The range is evaluated once, so the loop stays on the list this call returned. That list has
  // to keep its storage and its 3 entries while the body's lookups build lists of 4, 5 and 6.
  for (Marker* m : scene.FindAll<Marker>()) {
    ++visited;
    m->object().Add<Marker>();                      // the cached list must be rebuilt...
    EXPECT_GE(scene.FindAll<Marker>().size(), 4u);  // ...and is, while this loop still walks the old one
  }
  EXPECT_EQ(visited, 3);
  EXPECT_EQ(scene.FindAll<Marker>().size(), 6u);
  t.Frame();
  EXPECT_EQ(scene.FindAll<Marker>().size(), 6u);
}

// Lists rebuilt within a frame take the storage of lists retired in earlier frames; a loop still walking a
// list retired in this frame keeps it, however many rebuilds nest inside it.
TEST(Lookups, NestedRebuildsInFrameAfterFrameLeaveEveryLoopItsOwnList) {
  testing_support::TestEngine t([](engine::Scene& s) {
    for (int i = 0; i < 3; ++i) s.CreateObject("m").Add<Marker>();
  });
  engine::Scene& scene = t.scene();
  // Each pass adds two markers, so the list starts at 3, 5, 7 and so on up to 13. Several frames
  // are needed because storage is taken over only from lists retired in an earlier frame.
  for (int frame = 0; frame < 6; ++frame) {
    const size_t before = scene.FindAll<Marker>().size();
    size_t outer = 0;
    for (Marker* m : scene.FindAll<Marker>()) {
      ASSERT_NE(m, nullptr);
      if (outer++ == 0) {
        m->object().Add<Marker>();
        size_t inner = 0;
        for (Marker* n : scene.FindAll<Marker>()) {
          // This marker joins neither running loop. The inner one walks before + 1 entries, since
          // the outer loop's addition was made before its lookup, and the outer one still walks
          // the original count.
          if (inner++ == 0) n->object().Add<Marker>();
        }
        EXPECT_EQ(inner, before + 1) << "frame " << frame;
      }
    }
    EXPECT_EQ(outer, before) << "frame " << frame;
    EXPECT_EQ(scene.FindAll<Marker>().size(), before + 2) << "frame " << frame;
    t.Frame();
  }
}

// A type looked up in an earlier scene has its list built when the next scene loads; what is added later
// joins it as before.
TEST(Lookups, ATypeLookedUpBeforeHasItsListBuiltWithTheNextScene) {
  struct Tagged final : engine::Attachment {
    explicit Tagged(std::string n) : name(std::move(n)) {}
    std::string name;
  };
  engine::Engine e;
  for (int index : {0, 1}) {
    // The index is captured by value because the builder runs at load time, after this loop
    // variable is gone.
    e.RegisterScene(index, [index](engine::Scene& s) {
      s.CreateObject("a").Add<Tagged>(index == 0 ? "x" : "a");
      engine::SceneObject& hidden = s.CreateObject("b");
      hidden.Add<Tagged>("b");
      hidden.SetActive(false);
    });
  }
  auto names = [&] {
    std::string out;
    for (Tagged* n : e.scene().FindAll<Tagged>()) out += n->name;
    return out;
  };
  e.LoadSceneNow(0);
  // The attachment on the inactive object is listed too. This lookup also makes the type a known
  // one before the second scene loads.
  EXPECT_EQ(names(), "xb");
  e.LoadSceneNow(1);
  // Added after the load but before any lookup in this scene, so a list already built must take it
  // in. It comes last although it sits on the first object.
  e.scene().Find("a")->Add<Tagged>("c");
  EXPECT_EQ(names(), "abc");
  e.Step(20000);
  EXPECT_EQ(names(), "abc");
}

// The lists are brought up to date at the end of a frame, not at the next lookup: what was destroyed leaves,
// what was added (a copy, an attachment on an old object) joins in creation order.
TEST(Lookups, ListsBroughtUpToDateAtFrameEndHoldWhatACallWouldFindInCreationOrder) {
  struct Named final : engine::Attachment {
    explicit Named(std::string n) : name(std::move(n)) {}
    std::string name;
  };
  testing_support::TestEngine t([](engine::Scene& s) {
    for (const char* n : {"a", "b", "c"}) s.CreateObject(n).Add<Named>(n);
  });
  engine::Scene& scene = t.scene();
  auto names = [&] {
    std::string out;
    for (Named* n : scene.FindAll<Named>()) out += n->name;
    return out;
  };
  EXPECT_EQ(names(), "abc");
  // A template pairs the object's name with the function that fills each copy.
  const engine::ObjectTemplate copy{"d", [](engine::SceneObject& o) { o.Add<Named>("d"); }};
  scene.Instantiate(copy);
  scene.Destroy(*scene.Find("a"));
  scene.Find("b")->Add<Named>("e");  // on an old object, created after the copy
  t.Frame();
  EXPECT_EQ(names(), "bcde");
  // Removes one attachment and not its object: Get returns the first one, "b", while "e" stays on
  // the same object.
  scene.Destroy(*scene.Find("b")->Get<Named>());
  scene.Instantiate(copy);
  EXPECT_EQ(names(), "cded") << "within the frame, a pending destroy is left out and the copy joins at once";
  t.Frame();
  EXPECT_EQ(names(), "cded");
  // A frame in which nothing changed must leave the list alone, neither dropping entries nor
  // adding the copy again.
  t.Frame();
  EXPECT_EQ(names(), "cded");
}

}  // namespace

namespace {

// The states walked up the chain, as the kept ones must give them.
std::string WalkedStates(const engine::SceneObject& o) {
  // Active needs every link of the chain to be on, while a single requested destroy anywhere on it
  // is enough. The object itself counts as the first link.
  bool active = true;
  bool destroyed = false;
  for (const engine::SceneObject* p = &o; p != nullptr; p = p->parent()) {
    active = active && p->activeSelf();
    destroyed = destroyed || p->destroyRequested();
  }
  return std::string(active ? "active" : "inactive") + (destroyed ? ", destroyed" : "");
}

// Reads the states the object keeps and must word them exactly as WalkedStates does, since the two
// are compared as strings.
std::string KeptStates(const engine::SceneObject& o) {
  return std::string(o.activeInHierarchy() ? "active" : "inactive") +
         (o.IsBeingDestroyed() ? ", destroyed" : "");
}

// Records, in its disable and enable callbacks, what it and a watched object's script see at that moment.
class StateProbe : public engine::Script {
 public:
  StateProbe(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
  // Optional and not owned; when null, the "watched" part is left out of the entry.
  engine::Script* watched = nullptr;

 protected:
  void OnEnable() override { Note("Enable"); }
  void OnDisable() override { Note("Disable"); }

 private:
  // Asks for the states inside the callback itself, which shows whether they were already updated
  // when it ran. An entry reads, for example, "other:Disable self off watched off".
  void Note(const char* what) {
    log_.push_back(name_ + ":" + what + " self " + (IsActiveAndEnabled() ? "on" : "off") +
                   (watched != nullptr
                        ? std::string(" watched ") + (watched->IsActiveAndEnabled() ? "on" : "off")
                        : std::string()));
  }
  std::vector<std::string>& log_;
  std::string name_;
};

}  // namespace

TEST(Lifecycle, KeptActiveStatesFollowEveryFlagAndParentChangeDownTheSubtreeAtOnce) {
  std::vector<std::string> log;
  engine::SceneObject *root = nullptr, *mid = nullptr, *leaf = nullptr, *other = nullptr;
  StateProbe* leafProbe = nullptr;
  TestEngine t([&](engine::Scene& s) {
    root = &s.CreateObject("root");
    mid = &s.CreateObject("mid", root);
    leaf = &s.CreateObject("leaf", mid);
    other = &s.CreateObject("other");
    leafProbe = &leaf->Add<StateProbe>(log, "leaf");
    other->Add<StateProbe>(log, "other").watched = leafProbe;
  });
  t.Frame();
  log.clear();
  std::vector<engine::SceneObject*> all{root, mid, leaf, other};
  // Takes the list of objects by reference, so those appended further down are checked in the
  // later steps as well.
  auto expectKeptEqualsWalked = [&](const std::string& step) {
    for (const engine::SceneObject* o : all)
      EXPECT_EQ(KeptStates(*o), WalkedStates(*o)) << step << ": " << o->name();
    EXPECT_EQ(t.scene().Validate(), "") << step;
  };

  root->SetActive(false);
  EXPECT_EQ(KeptStates(*leaf), "inactive");
  expectKeptEqualsWalked("root off");
  mid->SetActive(false);
  root->SetActive(true);  // the leaf stays under its inactive parent
  expectKeptEqualsWalked("mid off, root on");
  mid->SetActive(true);
  expectKeptEqualsWalked("mid on");

  leaf->SetParent(other);
  other->SetActive(false);  // the watcher's own disable sees the leaf already off
  expectKeptEqualsWalked("under other, other off");
  leaf->SetParent(root);  // back under an active parent
  expectKeptEqualsWalked("back under root");
  leaf->SetParent(other);  // reparented under an inactive parent
  EXPECT_FALSE(leafProbe->IsActiveAndEnabled());
  expectKeptEqualsWalked("under inactive other");
  // Puts the leaf back under an active parent before "other" is turned on, so the enable of
  // "other" finds the watched script on.
  leaf->SetParent(mid);
  other->SetActive(true);

  // A child made under an inactive parent, and one made under a parent to be destroyed.
  mid->SetActive(false);
  engine::SceneObject& late = t.scene().CreateObject("late", mid);
  all.push_back(&late);
  expectKeptEqualsWalked("made under inactive mid");
  mid->SetActive(true);
  t.scene().Destroy(*mid);
  engine::SceneObject& doomed = t.scene().CreateObject("doomed", leaf);
  all.push_back(&doomed);
  // The two states are independent: a requested destroy, here inherited from two levels up, does
  // not clear the active one.
  EXPECT_EQ(KeptStates(doomed), "active, destroyed");
  EXPECT_FALSE(leafProbe->IsActiveAndEnabled()) << "a script under an object to be destroyed is off at once";
  expectKeptEqualsWalked("mid to be destroyed");

  // Ten entries, one for each real change. Turning mid off under an inactive root adds none, nor
  // does moving the leaf between two active parents. The destroy of mid adds none either, because
  // no frame follows it before this comparison.
  EXPECT_EQ(
      log, (std::vector<std::string>{
               "leaf:Disable self off", "leaf:Enable self on", "other:Disable self off watched off",
               "leaf:Disable self off", "leaf:Enable self on", "leaf:Disable self off", "leaf:Enable self on",
               "other:Enable self on watched on", "leaf:Disable self off", "leaf:Enable self on"}));
}
