// The quiz screen as the game loads it: a game master with the shipped catalogue and colours, a
// stand-in map scene whose map controller answers "ReturningFromQuiz", and the scene "Quiz" loaded
// over it, driven by real frames. Quizzes are written in the tests with the helpers below.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/Pending.h"
#include "engine/core/Resources.h"
#include "engine/drawing/Graphics.h"
#include "engine/drawing/NullRenderer.h"
#include "engine/files/Files.h"
#include "engine/ui/Button.h"
#include "presentation/Recolor.h"
#include "quiz/HUD_Game.h"
#include "scenes/Scenes.h"
#include "state/Catalogue.h"
#include "state/GameMaster.h"
#include "state/Settings.h"
#include "support/Fixtures.h"

namespace camins::test {

// Decodings a test holds back, as a back end's worker would still be busy with them, until it
// lets them all go at once.
template <class T>
class HeldDecodings {
 public:
  bool hold = false;
  std::size_t Held() const { return held_.size(); }
  void Release() {
    for (auto& p : held_) p->done = true;
    held_.clear();
  }
  std::shared_ptr<Pending<T>> Later(T result) {
    if (!hold) return std::make_shared<Ready<T>>(std::move(result));
    auto p = std::make_shared<Decoding>(std::move(result));
    held_.push_back(p);
    return p;
  }

 private:
  struct Decoding : Pending<T> {
    explicit Decoding(T r) : result(std::move(r)) {}
    bool IsDone() const override { return done; }
    T Take() override { return std::move(result); }
    T result;
    bool done = false;
  };
  std::vector<std::shared_ptr<Decoding>> held_;
};

// Plays nothing, but turns MPEG bytes into clips of half a second and remembers every play.
class ClipAudio : public NullAudio {
 public:
  std::shared_ptr<AudioClip> Decode(const std::vector<std::uint8_t>& bytes,
                                    const std::string& name) override {
    bool mpeg = bytes.size() > 3 && ((bytes[0] == 'I' && bytes[1] == 'D' && bytes[2] == '3') ||
                                     (bytes[0] == 0xFF && (bytes[1] & 0xE0) == 0xE0));
    if (!mpeg) return NullAudio::Decode(bytes, name);
    return std::make_shared<AudioClip>(name, 0.5f);
  }
  std::shared_ptr<PendingClip> DecodeLater(std::vector<std::uint8_t> bytes,
                                           const std::string& name) override {
    return later.Later(Decode(bytes, name));
  }
  HeldDecodings<std::shared_ptr<AudioClip>> later;
};

// Sizes pictures from their headers, and can hold their decoding back.
class PictureSizes : public NullRenderer {
 public:
  using NullRenderer::NullRenderer;
  std::shared_ptr<PendingTexture> DecodePictureLater(std::string bytes,
                                                     const std::string& label) override {
    return later.Later(DecodePicture(bytes, label));
  }
  HeldDecodings<TexturePtr> later;
};

// What the map controller offers the quiz screen: the routine that takes the pupil back.
class MapControllerStandIn : public Component {
 public:
  int returns = 0;
  MapControllerStandIn() {
    RegisterMethod("ReturningFromQuiz", [this] { StartCoroutine(ReturningFromQuiz()); });
  }
  Routine ReturningFromQuiz() {
    ++returns;
    Engine::Current().scenes().UnloadSceneAsync("Quiz");
    co_await NextFrame();
  }
};

inline Answers Ans(const std::string& text, bool right = false) {
  return {text, right ? 1 : 0, ""};
}
inline Answers PicAns(const std::string& image, bool right = false) {
  return {"", right ? 1 : 0, image};
}

// A text question: the first answer given is the right one.
inline Questions Ask(const std::string& title, std::vector<Answers> answers, int numAnswers = 4,
                     int timer = 0) {
  Questions q;
  q.title = title;
  q.numAnswers = numAnswers;
  q.answerType = 0;
  q.timer = timer;
  q.answers = std::move(answers);
  return q;
}

// Questions "Q1" … "Qn", each with the right answer "R" and wrong ones "W1" … "W3".
inline std::vector<Questions> Pool(int n, int timer = 0) {
  std::vector<Questions> pool;
  for (int i = 1; i <= n; ++i)
    pool.push_back(
        Ask("Q" + std::to_string(i), {Ans("R", true), Ans("W1"), Ans("W2"), Ans("W3")}, 4, timer));
  return pool;
}

inline Quiz MakeQuiz(std::vector<Questions> questions, int numQuestions, int theme = 0) {
  Quiz quiz;
  quiz.title = "Prova";
  quiz.subjectName = "Mates";
  quiz.theme = theme;
  quiz.numQuestions = numQuestions;
  quiz.questions = std::move(questions);
  return quiz;
}

class QuizScreen : public ::testing::Test {
 protected:
  static constexpr float kStep = 1.0f / 60;
  static constexpr int kModule = 1;
  static constexpr int kPoint = 7;

  QuizScreen() {
    engine.paths().dataDir = dir.Path();
    engine.random().InitState(1234);
    engine.AddService(audio);
    engine.AddService(graphics);
    LoadQuizOverMap(gm, map, hud);
  }

 public:
  // The game master, the stand-in map and the quiz scene over it, as the game has them when a
  // quiz point is played.
  static void LoadQuizOverMap(GameMaster*& gm, MapControllerStandIn*& map, HUD_Game*& hud) {
    Instantiate(
        [](GameObject& o) {
          o.AddComponent<Settings>();
          o.AddComponent<Recolor>().LoadShippedTable();
          GameMaster& master = o.AddComponent<GameMaster>();
          master.allModules = Catalogue::Load(Resources::AssetPath("catalogue.json"));
          master.defaultJsonDataPath = "defaultQuizes";
        },
        nullptr, "GameMaster");
    gm = GameMaster::instance();
    SceneManager& scenes = Engine::Current().scenes();
    scenes.Register("MapTest", [](Scene&) {
      GameObject& o = GameObject::Create("MapController");
      o.SetTag("MapController");
      o.AddComponent<MapControllerStandIn>();
    });
    scenes.Register("Quiz", [](Scene& s) { BuildQuizScene(s); });
    scenes.LoadScene("MapTest");
    scenes.LoadScene("Quiz", LoadSceneMode::Additive);
    map = FindWithTag("MapController")->GetComponent<MapControllerStandIn>();
    hud = FindWithTag("QuizHud")->GetComponent<HUD_Game>();
  }

 protected:
  // As the map controller does it, right after the load.
  void Start(const Quiz& quiz) {
    hud->Recolor(quiz.theme);
    hud->StartQuiz(quiz, kModule, kPoint, "MapTest");
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kStep);
  }
  void Wait(float seconds) { Frames(static_cast<int>(std::ceil(seconds / kStep - 1e-3f))); }

  GameObject* Shown(const std::string& name) { return FindByName(name); }
  bool IsShown(const std::string& name) { return FindByName(name) != nullptr; }
  // A press on a shown control, as a finger lifted over it; false when there is none to press.
  bool Press(const std::string& name) {
    GameObject* o = FindByName(name);
    Button* b = o ? o->GetComponent<Button>() : nullptr;
    if (!b) return false;
    b->Press();
    return true;
  }
  // The position of the shown text answer that reads `text`, or −1.
  int TextAnswerAt(const std::string& text) {
    for (int p = 0; p < 4; ++p) {
      GameObject* o = Shown("TextAnswer_" + std::to_string(p));
      if (o && o->GetComponentInChildren<camins::Text>()->text == text) return p;
    }
    return -1;
  }
  // Taps the right ("R") or a wrong answer of the question on screen.
  void Answer(bool right) {
    int p = right ? TextAnswerAt("R") : TextAnswerAt("W1");
    if (p < 0) p = TextAnswerAt(right ? "R" : "W2");
    ASSERT_GE(p, 0) << "no such answer on screen";
    ASSERT_TRUE(Press("TextAnswer_" + std::to_string(p)));
  }
  std::vector<std::string> ShownTexts() {
    std::vector<std::string> out;
    for (int p = 0; p < 4; ++p)
      if (GameObject* o = Shown("TextAnswer_" + std::to_string(p)))
        out.push_back(o->GetComponentInChildren<camins::Text>()->text);
    return out;
  }
  Settings& settings() { return *gm->settings; }

  TempDir dir;
  PictureSizes renderer{1920, 1080};
  Graphics graphics{renderer};
  ClipAudio audio;
  std::unique_ptr<Engine> enginePtr = std::make_unique<Engine>();
  Engine& engine = *enginePtr;
  GameMaster* gm = nullptr;
  MapControllerStandIn* map = nullptr;
  HUD_Game* hud = nullptr;
};

}  // namespace camins::test
