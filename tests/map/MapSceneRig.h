// A real map scene for scene tests: the game master with the shipped catalogue and colours, the
// module's content from a server on 127.0.0.1, the drawing service over the null back end, input
// with widget presses, physics, and frames of 1/60 s. Taps go through the input service.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/cameras/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Objects.h"
#include "engine/core/Resources.h"
#include "engine/drawing/Graphics.h"
#include "engine/drawing/NullRenderer.h"
#include "engine/files/Files.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiRaycaster.h"
#include "map/AccesPanel.h"
#include "map/MapController.h"
#include "map/MapDragger.h"
#include "map/SubjectScoreManager.h"
#include "navigation/PlayerController.h"
#include "navigation/QuizPointUI.h"
#include "presentation/Recolor.h"
#include "scenes/Scenes.h"
#include "state/Catalogue.h"
#include "state/ContentPacker.h"
#include "state/GameMaster.h"
#include "state/Settings.h"
#include "state/Subject.h"
#include "support/Fixtures.h"
#include "support/HttpTestServer.h"

namespace camins::test {

// 22 quizzes of two questions, the subjects taken in turn from `themes`.
inline Quizes MakeContent(const std::vector<int>& themes, int numQuestions = 2) {
  Quizes content;
  for (int k = 0; k < 22; ++k) {
    Quiz q;
    q.theme = themes[static_cast<std::size_t>(k) % themes.size()];
    q.title = "Prova " + std::to_string(k + 1);
    q.numQuestions = numQuestions;
    for (int i = 0; i < numQuestions; ++i) {
      Questions question;
      question.title = "Pregunta " + std::to_string(i + 1);
      question.numAnswers = 2;
      question.answers = {{"Sí", 1, ""}, {"No", 0, ""}};
      q.questions.push_back(question);
    }
    content.quizes.push_back(q);
  }
  return content;
}

// Plays nothing, but turns MPEG bytes into clips, so that the quiz screen's sounds exist.
class MpegClips : public NullAudio {
 public:
  std::shared_ptr<AudioClip> Decode(const std::vector<std::uint8_t>& bytes,
                                    const std::string& name) override {
    bool mpeg = bytes.size() > 3 && ((bytes[0] == 'I' && bytes[1] == 'D' && bytes[2] == '3') ||
                                     (bytes[0] == 0xFF && (bytes[1] & 0xE0) == 0xE0));
    return mpeg ? std::make_shared<AudioClip>(name, 0.5f) : NullAudio::Decode(bytes, name);
  }
};

class MapSceneRig : public ::testing::Test {
 protected:
  static constexpr float kStep = 1 / 60.f;

  MapSceneRig() : renderer(1920, 1080), graphics(renderer), uiInput(input) {
    engine.paths().dataDir = dir.Path();
    engine.AddService(input);
    engine.AddService(uiInput);
    engine.AddService(physics);
    engine.AddService(audio);
    engine.AddService(graphics);
    input.SetWidgetHitTest([](Vector2 p) { return UiRaycaster::IsPointerOverWidget(p); });
    content = ContentPacker::Pack(MakeContent({0, 1, 2, 3, 4}));
    server.server.Get(".*", [this](const httplib::Request&, httplib::Response& r) {
      r.set_content(content, "text/plain");
    });
  }

  // The game master as the main menu brings it, before any map opens.
  void MakeGameMaster(int activeModule = 0) {
    GameObject& go = Instantiate(
        [this, activeModule](GameObject& o) {
          o.AddComponent<Settings>();
          o.AddComponent<Recolor>().LoadShippedTable();
          auto& gm = o.AddComponent<GameMaster>();
          gm.allModules = Catalogue::Load(Resources::AssetPath("catalogue.json"));
          gm.subjectsNames = {"Mates", "Llengua", "Medi", "Anglès", "Castellà"};
          gm.defaultJsonDataPath = "defaultQuizes";
          gm.contentBaseUrl = server.Url("/");
          gm.activeModulo = activeModule;
        },
        nullptr, "GameMaster");
    master = go.GetComponent<GameMaster>();
  }

  // Registers the map scenes, an empty main menu and `quiz` (an empty one unless given).
  void RegisterScenes(SceneBuilder quiz = {}) {
    RegisterMapScenes(engine.scenes(), GameConfig{});
    engine.scenes().Register("MainMenu", [](Scene&) { GameObject::Create("MainMenuMark"); });
    engine.scenes().Register(
        "Quiz", quiz ? quiz : [](Scene&) { GameObject::Create("QuizMark"); });
  }

  // Opens a module's map and runs frames until it takes touches (content, intro and blend).
  void Open(const std::string& scene = "MapCicleInicial", int module = 0) {
    if (!master) MakeGameMaster(module);
    master->activeModulo = module;
    if (!engine.scenes().IsRegistered(scene)) RegisterScenes();
    ASSERT_TRUE(engine.scenes().LoadScene(scene));
    controller = FindObjectOfType<MapController>();
    ASSERT_NE(controller, nullptr);
    dragger = FindObjectOfType<MapDragger>();
    Until([this] { return controller->initMapFlag && controller->flagIntroCamera; });
    ASSERT_TRUE(controller->initMapFlag && controller->flagIntroCamera);
    traveller = controller->player.Get();
    ASSERT_NE(traveller, nullptr);
    Frames(120);  // the blend from the intro view to the follow camera
  }

  void Frame() { engine.Frame(kStep); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Frames until `done`, a millisecond of real time apart (downloads take real time); at most 5 s.
  void Until(const std::function<bool()>& done, int limit = 5000) {
    for (int i = 0; i < limit && !done(); ++i) {
      Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  QuizPointUI& Marker(int id) { return *controller->arrayQuizPointsUI[std::size_t(id)].Get(); }
  Vector2 OnScreen(Vector3 world) const {
    Vector3 s = Camera::main()->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  Vector2 OnScreen(QuizPointUI& marker) const { return OnScreen(marker.transform().position()); }
  // A widget's centre on the screen.
  Vector2 OnScreen(const std::string& objectName) const {
    GameObject* o = FindByName(objectName);
    EXPECT_NE(o, nullptr) << objectName;
    return o ? RectTransform::Of(*o).ScreenCenter() : Vector2{};
  }

  // A finger down and up again, a frame apart.
  void Tap(Vector2 at) {
    input.InjectFingerDown(5, at);
    Frame();
    input.InjectFingerUp(5, at);
    Frame();
    Frame();
  }
  void Tap(QuizPointUI& marker) { Tap(OnScreen(marker)); }
  void Tap(const std::string& widget) { Tap(OnScreen(widget)); }
  // Frames until the traveller stands again.
  void WalkToTheEnd() {
    for (int i = 0; i < 2000 && traveller->isTraveling(); ++i) Frame();
    ASSERT_FALSE(traveller->isTraveling());
  }
  // A quiz point's best score, as the quiz screen records it.
  void Score(int id, int correct) { master->SetPointScore(master->activeModulo, id, correct); }
  // The quiz at the traveller's point played with `correct` right answers and left: the road
  // from the bubble's button (or straight to the quiz when nothing is offered) and back.
  void PlayedAndReturned(int correct) {
    const int id = traveller->currentQuizPointID();
    if (FindByName("AccesButton"))
      Tap("AccesButton");
    else
      engine.scenes().LoadSceneAsync("Quiz", LoadSceneMode::Additive);
    Until([this] { return engine.scenes().GetSceneByName("Quiz") != nullptr; });
    Score(id, correct);
    controller->ReturnFromQuiz();
    Until([this] { return engine.scenes().GetSceneByName("Quiz") == nullptr; });
    Frames(2);
  }
  int Refusals() const {
    int n = 0;
    for (const LogLine& l : log.Lines()) n += l.text == "NO PUEDES ACCEDER A ESTE PUNTO";
    return n;
  }

  TempDir dir;
  HttpTestServer server;
  std::string content;
  // The services outlive the engine, whose scenes still reach them while they unload.
  NullRenderer renderer;
  Graphics graphics;
  Input input;
  UiInput uiInput;
  Physics physics;
  MpegClips audio;
  Engine engine;
  LogCapture log;
  GameMaster* master = nullptr;
  MapController* controller = nullptr;
  MapDragger* dragger = nullptr;
  PlayerController* traveller = nullptr;
};

}  // namespace camins::test
