// Scene objects: hierarchy and transforms, shown flags, finding, templates and messages.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"

namespace camins {
namespace {

// Messages find their handlers by name, so the constructor registers each one under a string. The
// handlers capture this and write to the fields that the tests read.
class Listener : public Component {
 public:
  int hides = 0;
  std::string lastPoint;
  bool awoken = false;
  Listener() {
    RegisterMethod("Hide", [this] { ++hides; });
    RegisterMethod<std::string>("SetAccesButton", [this](std::string p) { lastPoint = p; });
  }
  void Awake() override { awoken = true; }
};

TEST(GameObject, MessagesReachTheObjectAndItsShownDescendantsButNotItsParent) {
  Engine engine;
  GameObject& parent = GameObject::Create("parent");
  GameObject& player = GameObject::Create("player", &parent);
  GameObject& panel = GameObject::Create("panel", &player);
  GameObject& hidden = GameObject::Create("hidden", &player);
  auto& onParent = parent.AddComponent<Listener>();
  auto& onPlayer = player.AddComponent<Listener>();
  auto& onPanel = panel.AddComponent<Listener>();
  auto& onHidden = hidden.AddComponent<Listener>();
  hidden.SetActive(false);

  player.SendMessage("Hide");
  // The argument is wrapped in std::string to match the type the handler was registered with; a
  // bare literal would be passed as a character pointer.
  player.SendMessage("SetAccesButton", std::string("point 3"));
  EXPECT_EQ(onParent.hides, 0);
  EXPECT_EQ(onPlayer.hides, 1);
  EXPECT_EQ(onPanel.hides, 1);
  EXPECT_EQ(onHidden.hides, 0);
  EXPECT_EQ(onPanel.lastPoint, "point 3");
}

TEST(GameObject, WorldPositionFollowsParentsAndReparentingCanKeepIt) {
  Engine engine;
  GameObject& map = GameObject::Create("map");
  map.transform().SetLocalPosition({10, 0, 0});
  map.transform().SetLocalEulerAngles({0, 90, 0});
  map.transform().SetLocalScale({2, 2, 2});
  GameObject& node = GameObject::Create("node", &map);
  node.transform().SetLocalPosition({0, 0, 1});
  // Turning 90° about y takes +z to +x; the scale doubles the step.
  EXPECT_EQ(node.transform().position(), Vector3(12, 0, 0));

  // Keeping the world position means recomputing the local one. Without a parent the two are
  // equal, so the local position becomes (12, 0, 0), the value that the next SetParent carries
  // over unchanged.
  node.SetParent(nullptr, true);
  EXPECT_EQ(node.transform().position(), Vector3(12, 0, 0));
  node.SetParent(&map, false);
  // The local values stay: (12, 0, 0) doubled and turned, from the map's place.
  EXPECT_EQ(node.transform().position(), Vector3(10, 0, -24));

  // Setting the world position runs the parent's transform backwards: (10, 0, 4) less the map's
  // place is (0, 0, 4), turning back by 90° gives (-4, 0, 0), and halving for the scale gives (-2,
  // 0, 0).
  node.transform().SetPosition({10, 0, 4});
  EXPECT_EQ(node.transform().localPosition(), Vector3(-2, 0, 0));
}

TEST(GameObject, ShownFlagsFollowParentsAndFindingSkipsHiddenUnlessAsked) {
  Engine engine;
  GameObject& root = GameObject::Create("root");
  GameObject& child = GameObject::Create("child", &root);
  child.SetTag("letterColor");
  child.AddComponent<Listener>();
  root.SetActive(false);
  // activeSelf is the object's own flag, which hiding the parent leaves alone; activeInHierarchy
  // also depends on the parents.
  EXPECT_TRUE(child.activeSelf());
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_EQ(FindWithTag("letterColor"), nullptr);
  EXPECT_EQ(FindWithTag("letterColor", true), &child);
  EXPECT_EQ(FindObjectOfType<Listener>(), nullptr);
  EXPECT_NE(FindObjectOfType<Listener>(true), nullptr);
  // Unlike the searches above, Find on an object returns a hidden child without being asked to.
  EXPECT_EQ(root.Find("child"), &child);
}

TEST(GameObject, HiddenObjectsAwakeWhenFirstShown) {
  Engine engine;
  GameObject& panel = GameObject::Create("panel");
  panel.SetActive(false);
  // Adding a component to a hidden object puts off its Awake until SetActive(true), which runs it
  // before returning.
  auto& l = panel.AddComponent<Listener>();
  EXPECT_FALSE(l.awoken);
  panel.SetActive(true);
  EXPECT_TRUE(l.awoken);
}

TEST(GameObject, InstantiateBuildsTheTemplateUnderItsParentAndAwakesAfterIt) {
  Engine engine;
  GameObject& strip = GameObject::Create("strip");
  bool awokeWithField = false;
  struct Frame : Component {
    // Null until the template sets it, so an Awake that ran already inside AddComponent would
    // write through a null pointer.
    bool* seen = nullptr;
    int number = 0;
    void Awake() override { *seen = number == 7; }
  };
  // The template is a function that fills the object it is given. Instantiate has to run it to the
  // end before any Awake, since the fields are assigned after AddComponent returns.
  Prefab frame = [&](GameObject& go) {
    GameObject::Create("background", &go);
    auto& f = go.AddComponent<Frame>();
    f.seen = &awokeWithField;
    f.number = 7;
  };
  GameObject& copy = Instantiate(frame, &strip, "frame");
  EXPECT_EQ(copy.parent(), &strip);
  EXPECT_NE(copy.Find("background"), nullptr);
  EXPECT_TRUE(awokeWithField) << "Awake sees the fields the template set";
}

}  // namespace
}  // namespace camins
