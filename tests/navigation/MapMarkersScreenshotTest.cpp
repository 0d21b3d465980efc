// The first map drawn headless through a camera that looks down on it at an angle: badges in
// their subjects' colours in all three states, finished trails between passed points, a trail
// growing with its sparks, the destination sign, and the map's decoration under them.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/Log.h"
#include "engine/cameras/Camera.h"
#include "engine/core/Objects.h"
#include "navigation/MapDecorationBuilder.h"
#include "navigation/MapLayout.h"
#include "navigation/MapPictures.h"
#include "navigation/PathDrawer.h"
#include "navigation/QuizPointUI.h"
#include "navigation/QuizPointsBuilder.h"
#include "navigation/SelectedDestinyLook.h"
#include "presentation/Recolor.h"
#include "sdl/HeadlessScreen.h"
#include "state/GameMaster.h"
#include "state/Settings.h"
#include "support/Fixtures.h"

namespace camins::test {
namespace {

const Color kGrass = Color::Hex(0x9CC69B);

class MapScreenshot : public HeadlessScreen {
 protected:
  void SetUp() override {
    Open(1280, 720);
    engine->paths().dataDir = dir.Path();
    GameObject& go = Instantiate(
        [](GameObject& o) {
          o.AddComponent<Settings>();
          o.AddComponent<Recolor>().LoadShippedTable();
          auto& gm = o.AddComponent<GameMaster>();
          gm.allModules.resize(1);
          gm.defaultJsonDataPath = "defaultQuizes";
        },
        nullptr, "GameMaster");
    master = go.GetComponent<GameMaster>();
    layout = MapLayout::Read("MapCicleInicial", engine->paths().assetsDir);
  }

  // The markers and paths of the map as the map controller sets them up: points 1 to 4 perfect
  // or passed, the rest untouched; then point 5 has just been passed and the traveller heads for
  // point 6 while its new line grows.
  void BuildMarkers() {
    drawer = &GameObject::Create("PathDrawer").AddComponent<PathDrawer>();
    const MapPictures pictures = MapPictures::Load();
    markers = QuizPointsBuilder::Build(layout, GameObject::Create("QuizPoints"), pictures);
    ASSERT_EQ(markers.size(), 22u);
    SelectedDestiny& destiny =
        SelectedDestinyLook::Build(GameObject::Create("SelectedDestiny"), pictures);
    engine->Frame(1 / 60.f);  // the waypoints complete their links

    const auto content = master->GetQuizPoints(0);
    auto numQuestions = [&](int id) { return content->quizes[std::size_t(id)].numQuestions; };
    master->SetPointScore(0, 0, numQuestions(0));
    master->SetPointScore(0, 1, numQuestions(1) - 1);
    master->SetPointScore(0, 2, numQuestions(2));
    master->SetPointScore(0, 3, numQuestions(3) / 2 + 1);
    for (QuizPointUI* m : markers) m->Init(0, content->quizes[std::size_t(m->id)]);

    master->SetPointScore(0, 4, numQuestions(4));
    Marker(4).UpdateUIAndPath();
    destiny.SetOnPoint(Marker(5).transform().position());
    for (int i = 0; i < 14; ++i) engine->Frame(1 / 60.f);
  }
  QuizPointUI& Marker(int id) { return *markers[std::size_t(id)]; }
  Vector3 At(int id) { return Marker(id).transform().position(); }

  Vector2 OnScreen(Vector3 world) const {
    Vector3 s = Camera::main()->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  Rgba PixelAt(const Picture& shot, Vector3 world) const {
    Vector2 p = OnScreen(world);
    return shot.At(int(std::lround(p.x)), int(std::lround(p.y)));
  }
  // The line the drawer made from one waypoint to another.
  const LineRenderer* LineBetween(Vector3 from, Vector3 to) const {
    for (std::size_t i = 0; i < drawer->gameObject().childCount(); ++i) {
      auto* l = drawer->gameObject().GetChild(i)->GetComponent<LineRenderer>();
      if (l && l->positions().front() == from && l->positions().back() == to) return l;
    }
    return nullptr;
  }

  TempDir dir;
  LogCapture log;
  GameMaster* master = nullptr;
  MapLayout layout;
  PathDrawer* drawer = nullptr;
  std::vector<QuizPointUI*> markers;
};

TEST_F(MapScreenshot, MarkersAndPathsReadAtAnAngle) {
  Camera& cam = Camera::CreateMain("Main Camera", {27, -7, -36}, 40);
  cam.transform().SetEulerAngles({-35, 0, 0});
  cam.backgroundColor = kGrass;
  BuildMarkers();
  EXPECT_EQ(Marker(0).state, 2);
  EXPECT_EQ(Marker(1).state, 1);
  EXPECT_EQ(Marker(3).state, 1);
  EXPECT_EQ(Marker(7).state, 0);

  const std::string file = OutputPath("map-markers.png");
  ASSERT_TRUE(renderer->SaveScreenshot(file));
  Picture shot(file);
  ASSERT_TRUE(shot.ok());
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();

  // Far points show smaller than near ones: the camera looks at an angle.
  const float nearSize = (OnScreen({8, 9, 0}) - OnScreen({8, 7, 0})).Magnitude();
  const float farSize = (OnScreen({20, 42, 0}) - OnScreen({20, 40, 0})).Magnitude();
  EXPECT_GT(nearSize, farSize * 1.2f);

  Recolor& colours = *FindObjectOfType<Recolor>();
  // A passed badge: the subject colour a little off its centre (its centre holds the tick).
  EXPECT_TRUE(Close(PixelAt(shot, At(1) + Vector3(-0.9f, 0.6f, 0)),
                    FromColor(colours.GetColor(Marker(1).quiz.theme, 1)), 40));
  // A not-passed badge has a light centre.
  Rgba hollow = PixelAt(shot, At(7) + Vector3(0.45f, 0.45f, 0));
  EXPECT_GT(hollow.r + hollow.g + hollow.b, 3 * 220);
  // A perfect badge has a gold star in its middle.
  Rgba star = PixelAt(shot, At(0) + Vector3(0, 0.35f, 0));
  EXPECT_GT(star.r, 200);
  EXPECT_GT(star.g, 150);
  EXPECT_LT(star.b, 120);
  // The trail's curve runs through the middle of two neighbouring points of its line.
  const LineRenderer* trail = LineBetween(At(1), At(2));
  ASSERT_NE(trail, nullptr);
  EXPECT_FALSE(Close(PixelAt(shot, (trail->positions()[2] + trail->positions()[3]) * 0.5f),
                     FromColor(kGrass), 30));
  // Between two untouched points there is only grass.
  EXPECT_TRUE(Close(PixelAt(shot, (At(15) + At(16)) * 0.5f), FromColor(kGrass), 8));
}

TEST_F(MapScreenshot, TheWholeMapWithItsDecoration) {
  Camera& cam = Camera::CreateMain("Main Camera", {48, -22, -58}, 45);
  cam.transform().SetEulerAngles({-38, 0, 0});
  cam.backgroundColor = Color::Hex(0x6FA0C8);
  MapDecorationBuilder::Build(layout, GameObject::Create("Decoration"));
  BuildMarkers();

  const std::string file = OutputPath("map-decorated.png");
  ASSERT_TRUE(renderer->SaveScreenshot(file));
  Picture shot(file);
  ASSERT_TRUE(shot.ok());
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();

  // The meadow covers the land, the river runs blue through it.
  Rgba meadow = PixelAt(shot, {90, 30, 0});
  EXPECT_GT(meadow.g, meadow.r);
  EXPECT_GT(meadow.g, meadow.b);
  const DecorationLayout& river = layout.decoration.front();
  ASSERT_EQ(river.kind, DecorationKind::River);
  Rgba water = PixelAt(shot, {river.points[4].x, river.points[4].y, 0});
  EXPECT_GT(water.b, water.r + 60);
  // Markers and trails stay on top of the decoration.
  Rgba star = PixelAt(shot, At(0) + Vector3(0, 0.35f, 0));
  EXPECT_GT(star.r, 200);
  EXPECT_LT(star.b, 120);
}

}  // namespace
}  // namespace camins::test
