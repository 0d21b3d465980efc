// The pictures each map and the quiz screen are readied with are the ones their builds ask for:
// a picture left off the list would be decoded in the build's frame again.
#include "engine/drawing/Pictures.h"
#include "map/MapSceneRig.h"

namespace camins::test {
namespace {

class ScenePictures : public MapSceneRig {};

TEST_F(ScenePictures, EveryMapAndTheQuizScreenFindTheirPicturesDecodedAhead) {
  MakeGameMaster();
  RegisterMapScenes(engine.scenes(), GameConfig{});
  engine.scenes().Register(
      "Quiz", [](Scene& s) { BuildQuizScene(s); },
      [] { return Pictures::Preload(QuizScenePictures()); });
  const char* maps[] = {"MapCicleInicial", "MapCicleMitja", "MapCicleSuperior"};
  for (int module = 0; module < 3; ++module) {
    SCOPED_TRACE(maps[module]);
    master->activeModulo = module;
    for (auto [scene, mode] : {std::pair{maps[module], LoadSceneMode::Single},
                               std::pair{"Quiz", LoadSceneMode::Additive}}) {
      const int before = renderer.decodes();
      auto load = engine.scenes().LoadSceneAsync(scene, mode);
      const int ahead = renderer.decodes();
      EXPECT_GT(ahead, before);
      Frames(3);  // built, and its objects started
      ASSERT_TRUE(load->isDone) << scene;
      EXPECT_EQ(renderer.decodes(), ahead) << scene;
    }
  }
}

}  // namespace
}  // namespace camins::test
