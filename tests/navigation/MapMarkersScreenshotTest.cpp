// The first map's markers and paths drawn headless through a camera that looks down on the map at
// an angle: badges in their subjects' colours in all three states, finished trails between passed
// points, a trail growing with its sparks, and the destination sign.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "navigation/MapLayout.h"
#include "navigation/MapPictures.h"
#include "navigation/PathDrawer.h"
#include "navigation/QuizPointUI.h"
#include "navigation/QuizPointsBuilder.h"
#include "navigation/SelectedDestinyLook.h"
#include "platform/Camera.h"
#include "platform/Log.h"
#include "platform/Objects.h"
#include "presentation/Recolor.h"
#include "sdl/HeadlessScreen.h"
#include "state/GameMaster.h"
#include "state/Settings.h"
#include "support/Fixtures.h"

namespace camins::test {
namespace {

class MapMarkersScreenshot : public HeadlessScreen {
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
  }
  // Where a world point shows in the screenshot.
  Vector2 OnScreen(Vector3 world) const {
    Vector3 s = Camera::main()->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  Rgba PixelAt(const Picture& shot, Vector3 world) const {
    Vector2 p = OnScreen(world);
    return shot.At(int(std::lround(p.x)), int(std::lround(p.y)));
  }

  TempDir dir;
  GameMaster* master = nullptr;
};

TEST_F(MapMarkersScreenshot, TheFirstMapReadsAtAnAngle) {
  LogCapture log;
  Camera& cam = Camera::CreateMain("Main Camera", {27, -7, -36}, 40);
  cam.transform().SetEulerAngles({-35, 0, 0});
  cam.backgroundColor = Color::Hex(0x9CC69B);

  const MapLayout layout = MapLayout::Read("MapCicleInicial", engine->paths().assetsDir);
  PathDrawer& drawer = GameObject::Create("PathDrawer").AddComponent<PathDrawer>();
  const MapPictures pictures = MapPictures::Load();
  GameObject& points = GameObject::Create("QuizPoints");
  std::vector<QuizPointUI*> markers = QuizPointsBuilder::Build(layout, points, pictures);
  ASSERT_EQ(markers.size(), 22u);
  SelectedDestiny& destiny =
      SelectedDestinyLook::Build(GameObject::Create("SelectedDestiny"), pictures);
  engine->Frame(1 / 60.f);  // the waypoints complete their links

  // Points 1 to 4 perfect or passed, 5 just played, the rest untouched.
  const auto content = master->GetQuizPoints(0);
  auto byId = [&](int id) -> QuizPointUI& { return *markers[std::size_t(id)]; };
  auto numQuestions = [&](int id) { return content->quizes[std::size_t(id)].numQuestions; };
  master->SetPointScore(0, 0, numQuestions(0));
  master->SetPointScore(0, 1, numQuestions(1) - 1);
  master->SetPointScore(0, 2, numQuestions(2));
  master->SetPointScore(0, 3, numQuestions(3) / 2 + 1);
  for (QuizPointUI* m : markers) m->Init(0, content->quizes[std::size_t(m->id)]);
  EXPECT_EQ(byId(0).state, 2);
  EXPECT_EQ(byId(1).state, 1);
  EXPECT_EQ(byId(3).state, 1);
  EXPECT_EQ(byId(5).state, 0);

  // Point 5 has just been passed: its lines to 6 grows; the traveller heads for 6.
  master->SetPointScore(0, 4, numQuestions(4));
  byId(4).UpdateUIAndPath();
  destiny.SetOnPoint(byId(5).transform().position());
  for (int i = 0; i < 14; ++i) engine->Frame(1 / 60.f);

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
  const QuizPointUI& passed = byId(1);
  EXPECT_TRUE(Close(PixelAt(shot, passed.transform().position() + Vector3(-0.9f, 0.6f, 0)),
                    FromColor(colours.GetColor(passed.quiz.theme, 1)), 40));
  // A not-passed badge has a light centre.
  Rgba hollow = PixelAt(shot, byId(7).transform().position() + Vector3(0.45f, 0.45f, 0));
  EXPECT_GT(hollow.r + hollow.g + hollow.b, 3 * 220);
  // A perfect badge has a gold star in its middle.
  Rgba star = PixelAt(shot, byId(0).transform().position() + Vector3(0, 0.35f, 0));
  EXPECT_GT(star.r, 200);
  EXPECT_GT(star.g, 150);
  EXPECT_LT(star.b, 120);
  // The trail between two passed points is drawn over the grass, halfway between them.
  // The curve runs through the middle of two neighbouring points of its line.
  const LineRenderer* line23 = nullptr;
  for (std::size_t i = 0; i < drawer.gameObject().childCount(); ++i) {
    auto* l = drawer.gameObject().GetChild(i)->GetComponent<LineRenderer>();
    if (l->positions().front() == byId(1).transform().position() &&
        l->positions().back() == byId(2).transform().position())
      line23 = l;
  }
  ASSERT_NE(line23, nullptr);
  Rgba trail = PixelAt(shot, (line23->positions()[2] + line23->positions()[3]) * 0.5f);
  EXPECT_FALSE(Close(trail, FromColor(cam.backgroundColor), 30));
  // Between two untouched points there is only grass.
  Rgba grass =
      PixelAt(shot, (byId(15).transform().position() + byId(16).transform().position()) * 0.5f);
  EXPECT_TRUE(Close(grass, FromColor(cam.backgroundColor), 8));
  EXPECT_GT(drawer.gameObject().childCount(), 4u);
}

}  // namespace
}  // namespace camins::test
