// The map's marker looks as built in code: every marker of a real layout with its parts, touch
// area and standing point; the destination marker's effects restarted and wound down and its look
// popping in and shrinking away on its triggers.
#include <gtest/gtest.h>

#include <set>

#include "engine/DrawingFixture.h"
#include "engine/base/Log.h"
#include "engine/drawing/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "navigation/FaceCamera.h"
#include "navigation/MapDecorationBuilder.h"
#include "navigation/MapLayout.h"
#include "navigation/PathDrawer.h"
#include "navigation/PathTrail.h"
#include "navigation/QuizPointsBuilder.h"
#include "navigation/SelectedDestinyLook.h"

namespace camins {
namespace {

// Builds the markers, the destination sign and the decoration from code and looks at the objects
// that result. The layout comes from a shipped map, and the built objects are matched with its
// entries by position in the list, so the builders must keep the file's order. The destination
// test steps through frames, since its look changes over time while its effects start and stop
// looping at the call. The captured log is shared by the checks that building reports no error.
class MarkerLooks : public test::DrawingTest {
 protected:
  LogCapture log;
};

TEST_F(MarkerLooks, EveryMarkerOfAMapHasItsPartsTouchAreaAndStandingPoint) {
  const MapLayout layout = MapLayout::Read("MapCicleInicial", engine.paths().assetsDir);
  GameObject& parent = GameObject::Create("QuizPoints");
  // Build is not handed the drawer, yet each marker must end up referring to this one, so it is
  // created first.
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
    // Marker i must belong to waypoint i of the layout, and the player's place is the standing
    // point and not the marker's own position.
    EXPECT_EQ(m.PlayerPosition(), layout.waypoints[i].standingPoint);
    ASSERT_TRUE(m.sprCircle && m.sphere && m.star && m.outerBorder && m.outerBorderComplete);
    EXPECT_TRUE(m.sprCircle->sprite) << "pictures are loaded";
    // No result has been given to the markers yet, so the plain sphere shows while the star and
    // the border of a completed point stay off.
    EXPECT_TRUE(m.sphere->activeSelf());
    EXPECT_FALSE(m.star->activeSelf());
    EXPECT_FALSE(m.outerBorderComplete->activeSelf());
    // The touch area holds the marker's own point.
    ASSERT_TRUE(m.collider);
    EXPECT_TRUE(m.collider->bounds().Contains(m.transform().position() + Vector3(1.5f, -1.5f, 0)));
  }
  // 22 different IDs with 0 as the lowest and 21 as the highest leave no gap: each ID from 0 to 21
  // occurs once.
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
  // A second system below the first shows that starting and stopping reach the children as well.
  // It does not play by itself, so if it emits later, SetOnPoint started it.
  auto& inner = GameObject::Create("Inner", &sparkles.gameObject()).AddComponent<ParticleSystem>();
  inner.playOnAwake = false;
  Frames(2);
  EXPECT_EQ(look.shown(), 0) << "hidden at creation";
  EXPECT_FALSE(look.look->activeSelf());
  EXPECT_FALSE(sparkles.isPlaying());

  destiny.SetOnPoint({4, 5, 0});
  EXPECT_EQ(object.transform().position(), Vector3(4, 5, 0));
  // Checked without a frame in between: looping and emission are switched on by the call itself.
  for (ParticleSystem* p : {&sparkles, &inner}) {
    EXPECT_TRUE(p->loop);
    EXPECT_TRUE(p->isEmitting());
  }
  Frames(30);  // half a second: it has popped in and keeps emitting past its duration
  EXPECT_EQ(look.shown(), 1);
  EXPECT_TRUE(look.look->activeSelf());
  EXPECT_TRUE(sparkles.isEmitting());

  destiny.Hide();
  // Hide ends the looping at once but leaves the living particles, which is why the count is still
  // above 0 before the wait.
  EXPECT_FALSE(sparkles.loop);
  EXPECT_FALSE(inner.loop);
  EXPECT_GT(sparkles.particleCount(), 0);
  // At 60 frames a second this is two seconds, enough for the look to shrink away and the last
  // particles to die.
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

TEST_F(MarkerLooks, DecorationStandsUpOrLiesFlatAtItsSize) {
  const MapLayout layout = MapLayout::Read("MapCicleInicial", engine.paths().assetsDir);
  GameObject& parent = GameObject::Create("Decoration");
  MapDecorationBuilder::Build(layout, parent);
  // The ground takes the first place among the children, so decoration i is child i + 1.
  ASSERT_EQ(parent.childCount(), layout.decoration.size() + 1);
  EXPECT_EQ(parent.GetChild(0)->name(), "Ground");
  for (std::size_t i = 0; i < layout.decoration.size(); ++i) {
    const DecorationLayout& d = layout.decoration[i];
    GameObject& o = *parent.GetChild(i + 1);
    SCOPED_TRACE(o.name() + " " + std::to_string(i));
    EXPECT_EQ(o.name(), MapLayout::KindName(d.kind));
    // A river is drawn as a trail with one position for each point in the file. It has no single
    // position or size, so the checks below are skipped.
    if (d.kind == DecorationKind::River) {
      EXPECT_EQ(o.GetComponent<PathTrail>()->positionCount(), int(d.points.size()));
      continue;
    }
    EXPECT_EQ(o.transform().position(), d.position);
    if (MapDecorationBuilder::Stands(d.kind)) {
      // Its foot on the spot, as tall as its kind times its scale.
      GameObject* picture = o.Find("Picture");
      ASSERT_NE(picture, nullptr);
      EXPECT_NE(picture->GetComponent<FaceCamera>(), nullptr);
      const SpriteRenderer& r = *picture->GetComponent<SpriteRenderer>();
      EXPECT_LT(r.sprite.pivot.y, 0.1f);
      // The sprite's own height times the scale of its object gives the height in the world. A
      // scale of 1.5 must give one and a half times the size of the kind.
      EXPECT_NEAR(r.LocalBounds().height * picture->transform().localScale().y,
                  MapDecorationBuilder::SizeOf(d.kind) * d.scale, 1e-3);
    } else if (d.kind != DecorationKind::Bridge) {
      const SpriteRenderer& r = *o.GetComponent<SpriteRenderer>();
      // Flat pictures are stretched on each axis separately to the width and height in the file.
      // Bridges are left out of this branch, so only their name and position are checked.
      EXPECT_NEAR(r.LocalBounds().width * o.transform().localScale().x, d.size.x, 1e-3);
      EXPECT_NEAR(r.LocalBounds().height * o.transform().localScale().y, d.size.y, 1e-3);
      EXPECT_NEAR(o.transform().localEulerAngles().z, d.angle, 1e-3);
    }
  }
  EXPECT_TRUE(log.Errors().empty());
}

}  // namespace
}  // namespace camins
