// The map's marker looks as built in code: every marker of a real layout with its parts, touch
// area and standing point; the destination marker's effects restarted and wound down and its look
// popping in and shrinking away on its triggers.
#include <gtest/gtest.h>

#include <set>

#include "navigation/MapLayout.h"
#include "navigation/PathDrawer.h"
#include "navigation/QuizPointsBuilder.h"
#include "navigation/SelectedDestinyLook.h"
#include "platform/BoxCollider.h"
#include "platform/DrawingFixture.h"
#include "platform/Log.h"
#include "platform/ParticleSystem.h"

namespace camins {
namespace {

class MarkerLooks : public test::DrawingTest {
 protected:
  LogCapture log;
};

TEST_F(MarkerLooks, EveryMarkerOfAMapHasItsPartsTouchAreaAndStandingPoint) {
  const MapLayout layout = MapLayout::Read("MapCicleInicial", engine.paths().assetsDir);
  GameObject& parent = GameObject::Create("QuizPoints");
  PathDrawer& drawer = GameObject::Create("PathDrawer").AddComponent<PathDrawer>();
  const std::vector<QuizPointUI*> markers =
      QuizPointsBuilder::Build(layout, parent, MapPictures::Load());
  ASSERT_EQ(markers.size(), 22u);
  std::set<int> ids;
  for (std::size_t i = 0; i < markers.size(); ++i) {
    QuizPointUI& m = *markers[i];
    SCOPED_TRACE(m.gameObject().name());
    ids.insert(m.id);
    EXPECT_EQ(m.node.Get(), m.gameObject().GetComponent<NodeComponent>());
    EXPECT_EQ(m.pathDrawer.Get(), &drawer);
    EXPECT_EQ(m.PlayerPosition(), layout.waypoints[i].standingPoint);
    ASSERT_TRUE(m.sprCircle && m.sphere && m.star && m.outerBorder && m.outerBorderComplete);
    EXPECT_TRUE(m.sprCircle->sprite) << "pictures are loaded";
    EXPECT_TRUE(m.sphere->activeSelf());
    EXPECT_FALSE(m.star->activeSelf());
    EXPECT_FALSE(m.outerBorderComplete->activeSelf());
    // The touch area holds the marker's own point.
    ASSERT_TRUE(m.collider);
    EXPECT_TRUE(m.collider->bounds().Contains(m.transform().position() + Vector3(1.5f, -1.5f, 0)));
  }
  EXPECT_EQ(ids.size(), 22u);
  EXPECT_EQ(*ids.begin(), 0);
  EXPECT_EQ(*ids.rbegin(), 21);
  EXPECT_TRUE(log.Errors().empty());
}

TEST_F(MarkerLooks, TheDestinationRestartsItsEffectsLoopingAndLetsThemRunOutOnHide) {
  GameObject& object = GameObject::Create("SelectedDestiny");
  SelectedDestiny& destiny = SelectedDestinyLook::Build(object, MapPictures::Load());
  auto& look = *object.GetComponent<SelectedDestinyLook>();
  ParticleSystem& sparkles = *destiny.particles;
  auto& inner = GameObject::Create("Inner", &sparkles.gameObject()).AddComponent<ParticleSystem>();
  inner.playOnAwake = false;
  Frames(2);
  EXPECT_EQ(look.shown(), 0) << "hidden at creation";
  EXPECT_FALSE(look.look->activeSelf());
  EXPECT_FALSE(sparkles.isPlaying());

  destiny.SetOnPoint({4, 5, 0});
  EXPECT_EQ(object.transform().position(), Vector3(4, 5, 0));
  for (ParticleSystem* p : {&sparkles, &inner}) {
    EXPECT_TRUE(p->loop);
    EXPECT_TRUE(p->isEmitting());
  }
  Frames(30);  // half a second: it has popped in and keeps emitting past its duration
  EXPECT_EQ(look.shown(), 1);
  EXPECT_TRUE(look.look->activeSelf());
  EXPECT_TRUE(sparkles.isEmitting());

  destiny.Hide();
  EXPECT_FALSE(sparkles.loop);
  EXPECT_FALSE(inner.loop);
  EXPECT_GT(sparkles.particleCount(), 0);
  Frames(120);
  EXPECT_EQ(look.shown(), 0);
  EXPECT_FALSE(look.look->activeSelf());
  EXPECT_FALSE(sparkles.isPlaying()) << "its particles ran out";

  // Shown again at once, from where it is.
  destiny.SetOnPoint({9, 9, 0});
  Frames(1);
  EXPECT_GT(look.shown(), 0);
  EXPECT_TRUE(sparkles.isEmitting());
}

}  // namespace
}  // namespace camins
