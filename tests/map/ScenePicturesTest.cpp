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
      EXPECT_GT(renderer.decodes(), before);
      int ahead = 0;
      for (int i = 0; i < 100 && !load->isDone; ++i) {
        ahead = renderer.decodes();
        Frame();
      }
      ASSERT_TRUE(load->isDone) << scene;
      Frame();  // its objects started
      EXPECT_EQ(renderer.decodes(), ahead) << "decoded in the build's frames";
    }
  }
}

}  // namespace
}  // namespace camins::test
