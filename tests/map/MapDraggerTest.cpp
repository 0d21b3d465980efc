// The camera dragger on real frames with touches through the input service: dragging keeps the
// grabbed point under the finger within the limits, pinching clamps and springs back, the glide
// back waits and returns home, and touches that began elsewhere are ignored until lifted.
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/Log.h"
#include "engine/cameras/Camera.h"
#include "engine/cameras/CameraBrain.h"
#include "engine/core/Engine.h"
#include "engine/drawing/Graphics.h"
#include "engine/drawing/NullRenderer.h"
#include "engine/input/Input.h"
#include "engine/ui/UiRaycaster.h"
#include "engine/ui/WidgetFactory.h"
#include "map/MapController.h"
#include "map/MapDragger.h"

namespace camins {
namespace {

constexpr float kStep = 0.125f;  // exact in binary: times add up without rounding
const Vector3 kHome{40, 20, 0};  // where the traveller stands

class DraggerRig : public ::testing::Test {
 protected:
  DraggerRig() : renderer(1920, 1080), graphics(renderer) {
    engine.AddService(input);
    engine.AddService(graphics);
    input.SetWidgetHitTest([](Vector2 p) { return UiRaycaster::IsPointerOverWidget(p); });
    Camera& cam = Camera::CreateMain("Main Camera", {0, 0, -75}, 20);
    cam.gameObject().GetComponent<CameraBrain>()->defaultBlend = 0;

    player.transform().SetPosition(kHome);
    traveller = &player.AddComponent<PlayerController>();
    GameObject& target = GameObject::Create("CamTarget", &player);
    VirtualCamera& follow = GameObject::Create("FollowCamera").AddComponent<VirtualCamera>();
    follow.SetFollow(&target);
    follow.followOffset = {0, 0, -75};
    follow.priority = 10;

    GameObject& limits = GameObject::Create("MapLimits");
    Area2D& area = limits.AddComponent<Area2D>();
    area.points = {{14, 8}, {82, 8}, {82, 46}, {14, 46}};

    GameObject& c = GameObject::Create("MapController");
    c.SetTag("MapController");
    controller = &c.AddComponent<MapController>();
    controller->SetEnabled(false);  // only its fields and its marker lookup serve the dragger
    controller->CamTarget = target.Weak();
    controller->player = traveller->WeakAs<PlayerController>();

    dragger = &GameObject::Create("MapDragger").AddComponent<MapDragger>();
    dragger->mapController = controller->WeakAs<MapController>();
    dragger->vCam = follow.WeakAs<VirtualCamera>();
    dragger->mapLimits = area.WeakAs<Area2D>();
    dragger->draggSensivility = 75.f / 15;
    Frame();
  }

  void Frame() { engine.Frame(kStep); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  GameObject& Target() { return *controller->CamTarget.Get(); }
  Vector2 OnScreen(Vector3 world) {
    Vector3 s = Camera::main()->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  // A touch on the empty map switches the dragger on, as the map controller does.
  void DragFrom(Vector2 at) {
    dragger->isDragging = true;
    input.InjectFingerDown(1, at);
    Frame();
  }
  void Pinch(Vector2 a, Vector2 b, float spreadPerFrame, int frames) {
    dragger->isDragging = true;
    fingerA = a;
    fingerB = b;
    input.InjectFingerDown(1, a);
    input.InjectFingerDown(2, b);
    Frame();
    for (int i = 1; i <= frames; ++i) {
      fingerA = {a.x - spreadPerFrame * i / 2, a.y};
      fingerB = {b.x + spreadPerFrame * i / 2, b.y};
      input.InjectFingerMove(1, fingerA);
      input.InjectFingerMove(2, fingerB);
      Frame();
    }
  }
  // Both pinching fingers leave where they are.
  void LiftBoth() {
    input.InjectFingerUp(1, fingerA);
    input.InjectFingerUp(2, fingerB);
    Frame();
  }

  // The services outlive the engine, whose scenes still reach them while they unload.
  NullRenderer renderer;
  Graphics graphics;
  Input input;
  Engine engine;
  LogCapture log;
  Vector2 fingerA, fingerB;
  GameObject& player = GameObject::Create("Player");
  PlayerController* traveller = nullptr;
  MapController* controller = nullptr;
  MapDragger* dragger = nullptr;
};

TEST_F(DraggerRig, StartsAtTheDefaultZoomWithTheTargetOnTheTraveller) {
  EXPECT_EQ(dragger->Fov(), 20);
  EXPECT_EQ(Target().parent(), &player);
  EXPECT_EQ(Target().transform().localPosition(), Vector3(0, 0, 0));
  EXPECT_FALSE(dragger->isDragging);
}

TEST_F(DraggerRig, TheGrabbedPointStaysUnderTheFingerAndTheTargetStaysInsideTheLimits) {
  const Vector2 start{960, 540};
  const Vector3 grabbed = kHome;  // the centre of the screen looks at the target
  DragFrom(start);
  EXPECT_EQ(dragger->touchStart, grabbed);
  for (int i = 1; i <= 4; ++i) {
    input.InjectFingerMove(1, {start.x + 60.f * i, start.y - 25.f * i});
    Frame();
    Vector2 seen = OnScreen(grabbed);
    EXPECT_NEAR(seen.x, start.x + 60.f * i, 0.5f);
    EXPECT_NEAR(seen.y, start.y - 25.f * i, 0.5f);
  }
  EXPECT_EQ(Target().parent(), nullptr);  // detached from the traveller while dragged
  EXPECT_EQ(Target().transform().position().z, 0);

  // Far to the right and down: the target stops on the limits' nearest point.
  input.InjectFingerMove(1, {-4000, -3000});
  Frame();
  Vector3 p = Target().transform().position();
  EXPECT_FLOAT_EQ(p.x, 82);
  EXPECT_FLOAT_EQ(p.y, 8);
  EXPECT_EQ(p.z, 0);
}

TEST_F(DraggerRig, APinchClampsAtFiveAndSeventyAndSpringsBackIntoRange) {
  Pinch({900, 540}, {1020, 540}, 40, 6);  // spreading: narrower, down to the clamp
  EXPECT_EQ(dragger->Fov(), 5);
  EXPECT_EQ(dragger->touchStart, Vector3::Zero());
  LiftBoth();
  log.Clear();
  Frame();  // no fingers: the spring-back starts and takes its first step at once
  EXPECT_TRUE(log.Contains("DESFOVEANDO"));
  EXPECT_FLOAT_EQ(dragger->Fov(), 5 + 10 * kStep);
  EXPECT_TRUE(dragger->resetExtraFovFunction);
  int frames = 1;
  while (dragger->Fov() < 15 && frames < 100) {
    Frame();
    ++frames;
  }
  EXPECT_EQ(frames, 8);  // one second
  EXPECT_EQ(dragger->Fov(), 15);
  Frame();  // the routine sees the range reached and ends
  EXPECT_FALSE(dragger->resetExtraFovFunction);
  EXPECT_FALSE(dragger->waitingForReturn);
  Frame();  // the first frame without fingers after the spring-back starts the wait
  EXPECT_TRUE(dragger->waitingForReturn);

  Pinch({700, 540}, {1220, 540}, -60, 8);  // closing: wider, up to the clamp
  EXPECT_EQ(dragger->Fov(), 70);
  EXPECT_FALSE(dragger->waitingForReturn);  // the touch cancelled the wait
  LiftBoth();
  Frame();
  frames = 1;
  while (dragger->Fov() > 60 && frames < 100) {
    Frame();
    ++frames;
  }
  EXPECT_EQ(frames, 6);  // 0.65 seconds, in steps of 0.125
  EXPECT_EQ(dragger->Fov(), 60);
}

TEST_F(DraggerRig, PinchingFollowsTheSquaredSensitivity) {
  dragger->zoomSensivility = 0.5f;
  Pinch({900, 540}, {1020, 540}, 8, 1);
  EXPECT_FLOAT_EQ(dragger->Fov(), 20 - 8 * 0.25f);
}

TEST_F(DraggerRig, AfterAPinchTheFingerLeftDoesNotDrag) {
  Pinch({900, 540}, {1020, 540}, 4, 1);
  input.InjectFingerUp(2, {1024, 540});
  Frame();
  const Vector3 before = Target().transform().position();
  input.InjectFingerMove(1, {600, 300});
  Frame();
  EXPECT_EQ(Target().transform().position(), before);
}

TEST_F(DraggerRig, TenSecondsWithoutFingersGlideTheTargetHomeAndSwitchTheDraggerOff) {
  DragFrom({960, 540});
  input.InjectFingerMove(1, {1260, 740});
  Frame();
  input.InjectFingerUp(1, {1260, 740});
  Frame();
  Frame();  // no fingers: the wait begins
  EXPECT_TRUE(dragger->waitingForReturn);
  Frames(79);  // 9.875 seconds
  EXPECT_FALSE(dragger->isReturning);
  Frames(2);
  EXPECT_TRUE(dragger->isReturning);
  EXPECT_FALSE(dragger->waitingForReturn);
  EXPECT_EQ(Target().parent(), &player);
  Frames(17);  // two seconds of glide
  EXPECT_FALSE(dragger->isReturning);
  EXPECT_FALSE(dragger->isDragging);
  EXPECT_EQ(Target().parent(), &player);
  EXPECT_EQ(Target().transform().localPosition(), dragger->camOffset);
  EXPECT_EQ(dragger->Fov(), dragger->defaultZoom);
}

TEST_F(DraggerRig, ATouchWhileGlidingStopsTheGlideAndDragsFromWhereTheTargetIs) {
  DragFrom({960, 540});
  input.InjectFingerMove(1, {1400, 540});
  Frame();
  input.InjectFingerUp(1, {1400, 540});
  Frames(2);
  dragger->StartWaitForReturn();  // as the delayed call does
  Frames(4);
  ASSERT_TRUE(dragger->isReturning);
  const Vector3 mid = Target().transform().position();
  input.InjectFingerDown(1, {500, 500});
  Frame();
  EXPECT_FALSE(dragger->isReturning);
  EXPECT_TRUE(dragger->isDragging);
  EXPECT_EQ(Target().transform().position(), mid);
  Frames(3);
  EXPECT_EQ(Target().transform().position(), mid);  // a still finger does not move the map
}

TEST_F(DraggerRig, AForcedReturnIgnoresTheFingerUntilHome) {
  DragFrom({960, 540});
  input.InjectFingerMove(1, {1300, 700});
  Frame();
  dragger->ForceReturnToPlayer();
  EXPECT_TRUE(dragger->isForceRetrun);
  EXPECT_TRUE(dragger->isReturning);
  for (int i = 0; i < 15; ++i) {
    input.InjectFingerMove(1, {1300.f - 40 * i, 700});
    Frame();
  }
  EXPECT_TRUE(dragger->isForceRetrun);
  Frame();  // two seconds after the start: home
  EXPECT_FALSE(dragger->isForceRetrun);
  EXPECT_FALSE(dragger->isDragging);
  EXPECT_EQ(Target().transform().position(), kHome);
  // Off, a forced return changes nothing.
  dragger->ForceReturnToPlayer();
  EXPECT_FALSE(dragger->isReturning);
}

TEST_F(DraggerRig, AFingerThatBeganOnAWidgetIsIgnoredUntilLifted) {
  Canvas& hud = WidgetFactory::MakeCanvas("HUD");
  Button& b = WidgetFactory::MakeButton(hud.gameObject(), "MenuButton", "Menú");
  b.rectTransform().SetAnchor({1, 1}).SetPivot({1, 1}).SetAnchoredPosition({0, 0});
  Frame();
  DragFrom({1800, 40});
  EXPECT_TRUE(dragger->needRealese);
  input.InjectFingerMove(1, {900, 500});
  Frame();
  EXPECT_EQ(Target().transform().position(), kHome);
  input.InjectFingerUp(1, {900, 500});
  Frame();
  Frame();
  EXPECT_FALSE(dragger->needRealese);
  input.InjectFingerDown(1, {900, 500});
  Frame();
  input.InjectFingerMove(1, {1000, 500});
  Frame();
  EXPECT_NE(Target().transform().position(), kHome);
}

TEST_F(DraggerRig, PauseFreezesTheDraggerAndCancelReturnKeepsItOn) {
  DragFrom({960, 540});
  input.InjectFingerUp(1, {960, 540});
  Frames(2);
  ASSERT_TRUE(dragger->waitingForReturn);
  dragger->pause = true;
  dragger->CancelReturn();
  EXPECT_FALSE(dragger->waitingForReturn);
  EXPECT_TRUE(dragger->isDragging);
  input.InjectFingerDown(1, {500, 500});
  Frame();
  input.InjectFingerMove(1, {800, 800});
  Frame();
  EXPECT_EQ(dragger->touchStart, Vector3::Zero());
  Frames(100);
  EXPECT_FALSE(dragger->isReturning);

  dragger->DraggMode(false);
  EXPECT_FALSE(dragger->isDragging);
  dragger->DraggMode(true);
  EXPECT_TRUE(dragger->isDragging);
}

}  // namespace
}  // namespace camins
