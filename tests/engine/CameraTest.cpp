// Cameras: world → screen → world at a depth, the ray through a screen point, the viewport, and
// virtual cameras handing over with a blend.
#include <gtest/gtest.h>

#include "engine/DrawingFixture.h"
#include "engine/cameras/Camera.h"
#include "engine/cameras/CameraBrain.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/core/GameObject.h"

namespace camins::test {
namespace {

class Cameras : public DrawingTest {};

TEST_F(Cameras, ScreenPointsAreInPixelsFromTheTopLeft) {
  renderer.SetSize(1000, 1000);
  // With a field of view of 90°, half the view is tan 45° = 1 unit wide per unit of depth, and
  // half the screen is 500 pixels. A point 1 to the right at depth 1 therefore lands at 500 + 500
  // = 1000.
  Camera& cam = Camera::CreateMain("Main", {0, 0, 0}, 90);
  Vector3 right = cam.WorldToScreenPoint({1, 0, 1});
  EXPECT_NEAR(right.x, 1000, 1e-3);
  EXPECT_NEAR(right.y, 500, 1e-3);
  EXPECT_NEAR(right.z, 1, 1e-6);
  EXPECT_NEAR(cam.WorldToScreenPoint({0, 1, 1}).y, 0, 1e-3);
  // Two down at depth 4 is half a unit per unit of depth, so y is 500 + 0.5 * 500 = 750.
  EXPECT_NEAR(cam.WorldToScreenPoint({0, -2, 4}).y, 750, 1e-3);
  // The viewport's fractions count from the lower left.
  cam.rect = {0, 0, 1, 0.5f};
  ExpectRectNear(cam.pixelRect(), {0, 500, 1000, 500});
}

TEST_F(Cameras, WorldToScreenToWorldAtADepthRoundTrips) {
  renderer.SetSize(1280, 720);
  Camera& cam = Camera::CreateMain("Main", {1, 2, -10}, 40);
  cam.transform().SetEulerAngles({10, -20, 5});
  cam.rect = {0.1f, 0.2f, 0.6f, 0.7f};
  // Left is 0.1 * 1280 = 128 and width 0.6 * 1280 = 768. The top is what remains above the
  // viewport, (1 - 0.2 - 0.7) * 720 = 72, and the height is 0.7 * 720 = 504.
  ExpectRectNear(cam.pixelRect(), {128, 72, 768, 504});
  const Vector3 points[] = {{0, 0, 0}, {3, -1, 2}, {-4, 5, 0.5f}, {10, 10, 30}};
  for (Vector3 p : points) {
    Vector3 s = cam.WorldToScreenPoint(p);
    EXPECT_GT(s.z, 0);
    // The z of the screen point is its depth, without which a pixel would stand for a whole ray
    // and not for one point.
    Vector3 back = cam.ScreenToWorldPoint(s);
    EXPECT_NEAR(back.x, p.x, 1e-3);
    EXPECT_NEAR(back.y, p.y, 1e-3);
    EXPECT_NEAR(back.z, p.z, 1e-3);
    // The ray through the point's pixel passes through the point.
    Ray ray = cam.ScreenPointToRay({s.x, s.y});
    Vector3 toPoint = p - ray.origin;
    // The dot product is the distance along the ray to the place nearest p, which holds only for a
    // direction of length 1, as checked below.
    float along = Vector3::Dot(toPoint, ray.direction);
    EXPECT_NEAR((ray.GetPoint(along) - p).Magnitude(), 0, 1e-3);
    EXPECT_NEAR(ray.direction.Magnitude(), 1, 1e-5);
  }
  // The centre of the viewport looks straight ahead.
  Vector3 ahead = cam.ScreenToWorldPoint({128 + 384, 72 + 252, 15});
  Vector3 want = cam.transform().position() + cam.transform().forward() * 15;
  EXPECT_NEAR((ahead - want).Magnitude(), 0, 1e-3);
}

TEST_F(Cameras, TheHighestPriorityVirtualCameraBecomesLiveAfterItsBlend) {
  Camera& cam = Camera::CreateMain();
  CameraBrain& brain = *cam.gameObject().GetComponent<CameraBrain>();
  brain.defaultBlend = 1;
  // With linear easing, half the time gives half the change, so the values in mid-blend can be
  // worked out by hand.
  brain.blendEase = Ease::Linear;
  VirtualCamera& intro = GameObject::Create("Intro").AddComponent<VirtualCamera>();
  intro.transform().SetPosition({0, 0, -10});
  intro.fieldOfView = 60;
  intro.priority = 10;
  GameObject& target = GameObject::Create("CamTarget");
  target.transform().SetPosition({5, 0, 0});
  VirtualCamera& follow = GameObject::Create("Follow").AddComponent<VirtualCamera>();
  follow.SetFollow(&target);
  follow.fieldOfView = 30;
  follow.priority = 5;

  Frames(1);
  EXPECT_EQ(brain.activeVirtualCamera(), &intro);
  EXPECT_FALSE(brain.isBlending());
  EXPECT_NEAR(cam.transform().position().x, 0, 1e-4);

  intro.priority = 0;  // the intro hands over
  // This frame only starts the one-second blend, at 0. The next brings it to 0.5, giving x = 2.5
  // between 0 and 5 and a field of view of 45 between 60 and 30; the third completes it.
  Frames(1, 0.5f);
  EXPECT_EQ(brain.activeVirtualCamera(), &follow);
  EXPECT_TRUE(brain.isBlending());
  Frames(1, 0.5f);
  EXPECT_NEAR(cam.transform().position().x, 2.5f, 1e-3);
  EXPECT_NEAR(cam.fieldOfView, 45, 1e-3);
  Frames(1, 0.5f);
  EXPECT_FALSE(brain.isBlending());
  EXPECT_NEAR(cam.transform().position().x, 5, 1e-4);
  EXPECT_NEAR(cam.transform().position().z, -10, 1e-4);
  EXPECT_NEAR(cam.fieldOfView, 30, 1e-4);
  // Live, it follows its target and its field of view.
  target.transform().SetPosition({7, 1, 0});
  follow.fieldOfView = 20;
  Frames(1);
  EXPECT_NEAR(cam.transform().position().x, 7, 1e-4);
  EXPECT_NEAR(cam.transform().position().y, 1, 1e-4);
  EXPECT_NEAR(cam.fieldOfView, 20, 1e-4);
}

}  // namespace
}  // namespace camins::test
