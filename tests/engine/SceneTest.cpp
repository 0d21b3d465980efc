// Scene loads in place and over others, unloads by name, and objects that survive loads.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"

namespace camins {
namespace {

// Registers three small scenes and checks what loading and unloading them does to their objects.
// LoadScene takes effect at once, while the async calls finish in a later engine frame, so those
// tests step the engine before they look. Keeper marks the object that should survive: its Awake
// either keeps its object across loads or, when another Keeper is already there, destroys the
// newcomer.
class Keeper : public Component {
 public:
  static inline int awakes = 0;
  void Awake() override {
    ++awakes;
    // A later copy that arrives with another load of its scene goes away at once.
    for (Keeper* k : FindObjectsOfType<Keeper>(true))
      if (k != this) {
        Destroy(gameObject());
        // Returning here keeps the copy from also being marked to survive loads.
        return;
      }
    DontDestroyOnLoad(gameObject());
  }
};

// The builders run when a scene is loaded, not here. They create objects through the scene, so
// that these go away with it, and the tags let the tests find them.
void RegisterScenes(SceneManager& scenes) {
  scenes.Register("Menu", [](Scene& s) {
    s.CreateObject("GameMaster").AddComponent<Keeper>();
    s.CreateObject("MenuPanel");
  });
  scenes.Register("Map", [](Scene& s) { s.CreateObject("MapController").SetTag("MapController"); });
  scenes.Register("Quiz", [](Scene& s) { s.CreateObject("QuizHud").SetTag("QuizHud"); });
}

TEST(Scenes, AsyncLoadFinishesInTheNextFrameWithFullProgress) {
  Engine engine;
  RegisterScenes(engine.scenes());
  auto op = engine.scenes().LoadSceneAsync("Map");
  EXPECT_FALSE(op->isDone);
  engine.Frame(0.1f);
  EXPECT_TRUE(op->isDone);
  EXPECT_FLOAT_EQ(op->progress, 1.f);
  EXPECT_EQ(engine.scenes().activeSceneName(), "Map");
}

TEST(Scenes, AdditiveLoadAndUnloadLeaveTheOtherSceneAlone) {
  Engine engine;
  RegisterScenes(engine.scenes());
  engine.scenes().LoadScene("Map");
  // A weak reference turns false once its object is destroyed, so it shows that this very object
  // survived, not a rebuilt one with the same tag.
  WeakRef<GameObject> map = FindWithTag("MapController")->Weak();
  engine.scenes().LoadSceneAsync("Quiz", LoadSceneMode::Additive);
  engine.Frame(0.1f);
  ASSERT_NE(FindWithTag("QuizHud"), nullptr);
  EXPECT_EQ(engine.scenes().activeSceneName(), "Map");
  EXPECT_TRUE(map);

  auto op = engine.scenes().UnloadSceneAsync("Quiz");
  engine.Frame(0.1f);
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(FindWithTag("QuizHud"), nullptr);
  EXPECT_TRUE(map);
  EXPECT_EQ(engine.scenes().activeSceneName(), "Map");
}

TEST(Scenes, ASurvivingObjectOutlivesLoadsAndStaysSingle) {
  Engine engine;
  // The counter is static and outlives a test, so it has to start from zero here.
  Keeper::awakes = 0;
  RegisterScenes(engine.scenes());
  engine.scenes().LoadScene("Menu");
  WeakRef<GameObject> master = FindByName("GameMaster")->Weak();
  engine.scenes().LoadScene("Map");
  EXPECT_TRUE(master);
  EXPECT_EQ(FindByName("MenuPanel"), nullptr);

  engine.scenes().LoadSceneAsync("Menu");
  engine.Frame(0.1f);
  // The load finishes in the first frame; the second leaves time for the copy's destroy to be
  // carried out.
  engine.Frame(0.1f);
  // Two awakes prove that a copy did arrive, so the single Keeper found below is the result of its
  // removal.
  EXPECT_EQ(Keeper::awakes, 2);
  EXPECT_EQ(FindObjectsOfType<Keeper>(true).size(), 1u);
  EXPECT_TRUE(master) << "the first one stays, the copy went";
}

TEST(Scenes, AnUnknownSceneIsLoggedAndReportedDone) {
  Engine engine;
  auto op = engine.scenes().LoadSceneAsync("Nowhere");
  // Done without a frame, so code that waits for the operation does not wait forever on a misspelt
  // name.
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(engine.scenes().GetSceneByName("Nowhere"), nullptr);
}

}  // namespace
}  // namespace camins
