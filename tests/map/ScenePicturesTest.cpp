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
      auto load = engine.scenes().LoadSceneAsync(scene, mode);
      int ahead = 0;
      for (int i = 0; i < 100 && !load->isDone; ++i) {
        ahead = renderer.decodes();
        Frame();
      }
      ASSERT_TRUE(load->isDone) << scene;
      Frame();  // its objects started
      // Only the map's ground is decoded after the build, on its way while the map's own
      // loading panel shows; and the score board's dot, made once the content is in, which may
      // come this soon from the test's server.
      for (std::size_t i = std::size_t(ahead); i < renderer.decoded().size(); ++i) {
        const std::string& late = renderer.decoded()[i];
        EXPECT_TRUE(late.rfind("pictures/map/grounds/", 0) == 0 || late == "pictures/map/dot.png")
            << late;
      }
    }
  }
}

}  // namespace
}  // namespace camins::test
