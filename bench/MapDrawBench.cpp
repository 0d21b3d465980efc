// One software-rendered 1280 × 720 frame of the first map seen whole at an angle: its meadow and
// decoration, the 22 markers, the trails of five passed points, one trail growing and the
// destination sign with their sparks.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/base/Log.h"
#include "engine/cameras/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Objects.h"
#include "engine/drawing/Graphics.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlWindow.h"
#include "navigation/MapDecorationBuilder.h"
#include "navigation/MapLayout.h"
#include "navigation/MapPictures.h"
#include "navigation/PathDrawer.h"
#include "navigation/QuizPointsBuilder.h"
#include "navigation/SelectedDestinyLook.h"
#include "presentation/Recolor.h"
#include "state/GameMaster.h"
#include "state/Settings.h"

namespace {

using namespace camins;

void BM_DrawMapFrame(benchmark::State& state) {
  Log::SetEchoToStderr(false);
  sdl::SdlWindow window;
  if (!window.Open({true, 1280, 720, "bench"})) {
    state.SkipWithError("no SDL surface");
    return;
  }
  sdl::SdlRenderer renderer(window.renderer(), CAMINS_ASSETS_DIR);
  Graphics graphics(renderer);
  Engine engine;
  engine.AddService(graphics);
  // The data folder is pointed at a scratch folder before any component is added, so that none of
  // them meets the earlier value. create_directories also accepts a folder left by a previous run.
  const std::filesystem::path data = std::filesystem::temp_directory_path() / "camins-bench-map";
  std::filesystem::create_directories(data);
  engine.paths().dataDir = data.string();

  GameObject& go = Instantiate(
      [](GameObject& o) {
        o.AddComponent<Settings>();
        o.AddComponent<Recolor>().LoadShippedTable();
        auto& gm = o.AddComponent<GameMaster>();
        // One slot is enough, as all the calls below use module 0.
        gm.allModules.resize(1);
        gm.defaultJsonDataPath = "defaultQuizes";
      },
      nullptr, "GameMaster");
  GameMaster& master = *go.GetComponent<GameMaster>();

  Camera& cam = Camera::CreateMain("Main Camera", {48, -22, -58}, 45);
  cam.transform().SetEulerAngles({-38, 0, 0});
  const MapLayout layout = MapLayout::Read("MapCicleInicial", CAMINS_ASSETS_DIR);
  MapDecorationBuilder::Build(layout, GameObject::Create("Decoration"));
  GameObject::Create("PathDrawer").AddComponent<PathDrawer>();
  const MapPictures pictures = MapPictures::Load();
  auto markers = QuizPointsBuilder::Build(layout, GameObject::Create("QuizPoints"), pictures);
  SelectedDestiny& destiny =
      SelectedDestinyLook::Build(GameObject::Create("SelectedDestiny"), pictures);
  engine.Frame(1 / 60.f);

  // The quizzes are indexed by id with no bounds check, so the content must have an entry for
  // every marker's id, and at least six for the scores set here.
  const auto content = master.GetQuizPoints(0);
  // A score equal to the number of questions makes a point passed. These five are set before Init,
  // so the markers start out with them. Point 5 gets its score only after Init, and
  // UpdateUIAndPath then brings its marker up to date, which gives the one trail that is still
  // growing.
  for (int id = 0; id < 5; ++id)
    master.SetPointScore(0, id, content->quizes[std::size_t(id)].numQuestions);
  for (QuizPointUI* m : markers) m->Init(0, content->quizes[std::size_t(m->id)]);
  master.SetPointScore(0, 5, content->quizes[5].numQuestions);
  markers[5]->UpdateUIAndPath();
  destiny.SetOnPoint(markers[6]->transform().position());
  // Ten frames, a sixth of a second of game time, run off the clock, so the new trail is under way
  // when timing starts. Each timed frame moves the game on by another 1/60 s.
  for (int i = 0; i < 10; ++i) engine.Frame(1 / 60.f);

  for (auto _ : state) engine.Frame(1 / 60.f);
}
BENCHMARK(BM_DrawMapFrame)->Unit(benchmark::kMillisecond);

}  // namespace
