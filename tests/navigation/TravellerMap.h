// A small map for traveller and critter tests: markers with waypoints and standing points, a
// traveller tagged "Player" with its figure, destination marker and a panel below it that
// records the messages it hears, and a stand-in map controller object. Frames use a fixed step.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "navigation/NodeComponent.h"
#include "navigation/PlayerController.h"
#include "navigation/QuizPointUI.h"
#include "navigation/SelectedDestiny.h"

namespace camins::testing {

// Stands where the access panel stands: below the traveller, hearing its messages.
class MessageRecorder : public Component {
 public:
  std::vector<std::string> heard;
  MessageRecorder() {
    RegisterMethod("Hide", [this] { heard.push_back("Hide"); });
    RegisterMethod<QuizPointUI*>("SetAccesButton", [this](QuizPointUI* p) {
      heard.push_back("SetAccesButton " + (p ? p->gameObject().name() : std::string("-")));
    });
  }
};

class TravellerMap {
 public:
  static constexpr float kStep = 0.125f;  // exact in binary, so speeds and places come out exact
  // Where the traveller stands, relative to a marker.
  static constexpr Vector3 kStanding{0, -1, 0};

  Engine engine;
  LogCapture log;
  GameObject& controller = GameObject::Create("MapController");
  GameObject& player = GameObject::Create("Player");
  Animator& anim = player.AddComponent<Animator>();
  PlayerController& traveller = player.AddComponent<PlayerController>();
  GameObject& figure = GameObject::Create("Figure", &player);
  MessageRecorder& panel =
      GameObject::Create("AccesPanel", &player).AddComponent<MessageRecorder>();
  GameObject& destiny = GameObject::Create("SelectedDestiny", &player);
  Animator& destinyAnim = destiny.AddComponent<Animator>();
  SelectedDestiny& destinyMark = destiny.AddComponent<SelectedDestiny>();

  TravellerMap() {
    controller.SetTag("MapController");
    player.SetTag("Player");
    traveller.actor = figure.Weak();
    traveller.anim = anim.WeakAs<Animator>();
    traveller.destinyMark = destinyMark.WeakAs<SelectedDestiny>();
  }

  // Marker "QuizPointUI (number)" at `at`; its ID comes from the name.
  QuizPointUI& Point(int number, Vector3 at) {
    GameObject& o = GameObject::Create("QuizPointUI (" + std::to_string(number) + ")");
    o.transform().SetPosition(at);
    o.AddComponent<NodeComponent>();
    auto& marker = o.AddComponent<QuizPointUI>();
    GameObject& standing = GameObject::Create("PlayerPosition", &o);
    standing.transform().SetPosition(at + kStanding);
    marker.playerPositionTrasform = standing.Weak();
    return marker;
  }
  // Authored on one side only; the waypoints' start-up makes it two-way.
  static void Link(QuizPointUI& a, QuizPointUI& b) { a.node->AddNeighbor(*b.node); }

  void Frame() { engine.Frame(kStep); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Frames until the walk ends; the number of frames it took, or -1 past the limit.
  int WalkToTheEnd(int limit = 1000) {
    for (int i = 1; i <= limit; ++i) {
      Frame();
      if (!traveller.isTraveling()) return i;
    }
    return -1;
  }
  float Facing() const { return figure.transform().forward().z; }  // 1 left, −1 right
};

}  // namespace camins::testing
