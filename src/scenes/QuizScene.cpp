// The scene "Quiz": the full-screen quiz screen that a map loads over itself — header with the
// subject, time and score, the question strip, the question card with its answers, the module's
// character, and the confirmation and results panels — wired to its HUD_Game.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/drawing/ParticleSystem.h"
#include "engine/drawing/Pictures.h"
#include "engine/files/Files.h"
#include "engine/text/TextJitter.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/WidgetFactory.h"
#include "presentation/KeepAbove.h"
#include "presentation/PreserveAspectUI.h"
#include "presentation/SoundManager.h"
#include "presentation/TextFit.h"
#include "quiz/AppearAnimation.h"
#include "quiz/Confeti.h"
#include "quiz/HUD_Game.h"
#include "quiz/QuestionFrame.h"
#include "scenes/Scenes.h"
#include "state/GameMaster.h"

namespace camins {

namespace {

// Over every overlay of the map below it.
constexpr int kSortingOrder = 100;
// The question picture's width: the card's left part, up to the text answers beside it.
constexpr float kQuestionPictureWidth = 500;

// Answer backdrops: a calm blue to start, then green or red once judged.
constexpr Color kNormalColor = Color::Hex(0x3D5A80);
constexpr Color kTimingOutColor = Color::Hex(0xD62828);
constexpr Color kWhite = Color::White();
constexpr Color kWhiteGlass = Color::Hex(0xFFFFFF, 0.6f);

const char kWinString[] = "Perfecte! Has encertat totes les preguntes!";
// For every score short of perfect, 0 of 5 included: encouragement, not praise.
const char kLoseString[] = "Continua practicant! Torna-hi per guanyar l'estrella.";

struct QuizPictures {
  Sprite circle, correct, fail, speaker, clock, points, starEmpty, starFull, glow, confetti;
};

}  // namespace

std::vector<std::string> QuizScenePictures() {
  std::vector<std::string> files;
  for (const char* name : {"cercle", "encert", "error", "altaveu", "rellotge", "punts",
                           "estrella-buida", "estrella-plena", "brillantor", "confeti"})
    files.push_back(std::string("pictures/quiz/") + name + ".png");
  if (GameMaster* gm = GameMaster::instance()) {
    try {
      files.push_back(gm->GetQuizCharacter(gm->activeModulo));
      files.push_back(gm->GetQuizBackground(gm->activeModulo));
    } catch (const std::out_of_range&) {
      // No such module: the build says so.
    }
  }
  return files;
}

namespace {

QuizPictures LoadPictures() {
  QuizPictures p;
  p.circle = Pictures::Load("pictures/quiz/cercle.png");
  p.correct = Pictures::Load("pictures/quiz/encert.png");
  p.fail = Pictures::Load("pictures/quiz/error.png");
  p.speaker = Pictures::Load("pictures/quiz/altaveu.png");
  p.clock = Pictures::Load("pictures/quiz/rellotge.png");
  p.points = Pictures::Load("pictures/quiz/punts.png");
  p.starEmpty = Pictures::Load("pictures/quiz/estrella-buida.png");
  p.starFull = Pictures::Load("pictures/quiz/estrella-plena.png");
  p.glow = Pictures::Load("pictures/quiz/brillantor.png");
  p.confetti = Pictures::Load("pictures/quiz/confeti.png");
  return p;
}

// A packaged MPEG clip; none, logged, when it cannot be read or decoded.
std::shared_ptr<AudioClip> LoadClip(const std::string& path, const std::string& name) {
  Audio* audio = Audio::Find();
  auto bytes = Files::ReadAll(Resources::AssetPath(path));
  if (!bytes) {
    Log::Error("sound " + path + ": cannot be read");
    return nullptr;
  }
  if (!audio) {
    Log::Error("sound " + path + ": no audio service");
    return nullptr;
  }
  return audio->Decode(std::vector<std::uint8_t>(bytes->begin(), bytes->end()), name);
}

// Locked answers keep their colours: the judged one must read clearly green or red.
void KeepColoursWhenLocked(Selectable& control) {
  control.colors.disabledColor = kWhite;
}

Text& Label(GameObject& parent, const std::string& name, const std::string& text, float size,
            Color color, bool bold = false, TextAnchor alignment = TextAnchor::MiddleCenter) {
  Text& t = WidgetFactory::MakeText(parent, name, text, size, color, alignment);
  t.bold = bold;
  t.raycastTarget = false;
  return t;
}

// Content texts can be of any length: they shrink to `minSize`, then are cut.
void Fitted(Text& label, float minSize) {
  TextFit& fit = label.gameObject().AddComponent<TextFit>();
  fit.size = label.fontSize;
  fit.minSize = minSize;
}

// A picture that is only looked at, never touched.
Image& Picture(GameObject& parent, const std::string& name, const Sprite& sprite, Vector2 size) {
  Image& img = WidgetFactory::MakeImage(parent, name, sprite, size, true);
  img.raycastTarget = false;
  return img;
}

// A full-screen dimmer that also keeps touches from the screen below.
Image& Shade(GameObject& parent, const std::string& name) {
  Image& shade = WidgetFactory::MakeImage(parent, name, Sprite(), {0, 0});
  shade.color = Style::shade;
  shade.rectTransform().Stretch();
  return shade;
}

// One frame of the question strip: a numbered circle and its mark at the top right.
Prefab FrameTemplate(const QuizPictures& pics) {
  Sprite circle = pics.circle, correct = pics.correct, fail = pics.fail;
  return [circle, correct, fail](GameObject& o) {
    RectTransform::Of(o).SetSizeDelta({84, 84});
    QuestionFrame& frame = o.AddComponent<QuestionFrame>();
    Image& body = Picture(o, "Background", circle, {84, 84});
    Text& number = Label(body.gameObject(), "Number", "1", 40, Style::ink, true);
    RectTransform& mark = WidgetFactory::MakeRect(o, "State", {46, 46});
    mark.SetAnchoredPosition({34, 30});
    mark.transform().SetLocalScale({1.3f, 1.3f, 1});
    Image& icon = Picture(mark.gameObject(), "Icon", correct, {0, 0});
    icon.rectTransform().Stretch();
    mark.gameObject().SetActive(false);

    frame.background = &body.rectTransform();
    frame.state = &mark.gameObject();
    frame.stateRect = &mark;
    frame.number = &number;
    frame.icon = &icon;
    frame.correct = correct;
    frame.fail = fail;
  };
}

void BuildHeader(GameObject& root, HUD_Game& hud, const QuizPictures& pics) {
  // The bar runs off the top of the screen so that only its lower corners are round.
  Image& bar = WidgetFactory::MakePanel(root, "Header", {0, 0}, Style::secondary);
  bar.gameObject().SetTag("darkColor");
  bar.rectTransform().SetAnchors({0, 1}, {1, 1}).SetPivot({0.5f, 1});
  bar.rectTransform().SetSizeDelta({-24, 176}).SetAnchoredPosition({0, 44});
  GameObject& header = bar.gameObject();

  Button& back =
      WidgetFactory::MakeButton(header, "BackToMapButton", "← Mapa",
                                [&hud] { hud.OpenConfirmBackToMap(true); }, kWhite, {250, 92});
  back.rectTransform().SetAnchor({0, 0}).SetPivot({0, 0}).SetAnchoredPosition({24, 20});
  Text* backLabel = back.gameObject().GetComponentInChildren<Text>();
  backLabel->color = Style::ink;
  backLabel->gameObject().SetTag("letterColor");

  Text& subject = Label(header, "SubjectText", "", 64, kWhite, true);
  subject.rectTransform().SetAnchors({0.5f, 0}, {0.5f, 0}).SetPivot({0.5f, 0});
  subject.rectTransform().SetSizeDelta({760, 132}).SetAnchoredPosition({0, 0});

  // Time and score, one white pill that pops in at every start.
  Image& block = WidgetFactory::MakePanel(header, "TimeAndScore", {470, 96}, kWhite);
  block.raycastTarget = false;
  block.rectTransform().SetAnchor({1, 0}).SetPivot({1, 0}).SetAnchoredPosition({-24, 18});
  Animator& anim = block.gameObject().AddComponent<Animator>();
  block.gameObject().AddComponent<AppearAnimation>().animator = &anim;
  GameObject& b = block.gameObject();
  Picture(b, "ClockIcon", pics.clock, {64, 64})
      .rectTransform()
      .SetAnchor({0, 0.5f})
      .SetAnchoredPosition({52, 0});
  Text& time = Label(b, "TimeText", "∞", 33, Color::Black(), true);
  time.rectTransform().SetAnchors({0, 0}, {0, 1}).SetPivot({0, 0.5f});
  time.rectTransform().SetSizeDelta({130, 0}).SetAnchoredPosition({88, 0});
  time.wrap = false;
  time.gameObject().AddComponent<TextJitter>();
  Image& divider = WidgetFactory::MakePanel(b, "Divider", {6, 64}, Style::panelShade);
  divider.raycastTarget = false;
  divider.rectTransform().SetAnchor({0, 0.5f}).SetAnchoredPosition({232, 0});
  Picture(b, "PointsIcon", pics.points, {60, 60})
      .rectTransform()
      .SetAnchor({0, 0.5f})
      .SetAnchoredPosition({284, 0});
  Text& score = Label(b, "CorrectAnswerText", "0/0", 44, Style::ink, true);
  score.rectTransform().SetAnchors({0, 0}, {0, 1}).SetPivot({0, 0.5f});
  score.rectTransform().SetSizeDelta({150, 0}).SetAnchoredPosition({318, 0});
  score.wrap = false;

  hud.subjectText = &subject;
  hud.correctAnswerText = &score;
  hud.timeText = &time;
  hud.timeAndScoreAnim = &anim;
  hud.timingOutColor = kTimingOutColor;
  hud.backToMapButton = &back.gameObject();
}

void BuildStrip(GameObject& root, HUD_Game& hud, const QuizPictures& pics) {
  Image& band = WidgetFactory::MakePanel(root, "QuestionStrip", {1240, 150}, kWhiteGlass);
  band.raycastTarget = false;
  // Centred over the question card, which keeps to the right.
  band.rectTransform().SetAnchor({1, 1}).SetAnchoredPosition({-36 - 780, -216});
  band.gameObject().AddComponent<RectMask>();
  // The home point, where the current question's frame stands.
  RectTransform& frames = WidgetFactory::MakeRect(band.gameObject(), "Frames", {0, 0});

  hud.prefabFrameQuestion = FrameTemplate(pics);
  hud.parentFrameQuestion = &frames;
  hud.distanceBetweenQuestionFrames = 120;
}

GameObject& TextAnswer(GameObject& grid, HUD_Game& hud, int p) {
  Button& b = WidgetFactory::MakeButton(
      grid, "TextAnswer_" + std::to_string(p), "", [&hud, p] { hud.SelectAnswer(p); },
      kNormalColor);
  KeepColoursWhenLocked(b);
  Text& label = *b.gameObject().GetComponentInChildren<Text>();
  label.fontSize = 46;
  Fitted(label, 22);
  return b.gameObject();
}

// A picture answer: its picture first, then the frame that takes the backdrop colour.
GameObject& PictureAnswer(GameObject& row, HUD_Game& hud, int p) {
  RectTransform& rt = WidgetFactory::MakeRect(row, "ImgAnswer_" + std::to_string(p), {320, 320});
  GameObject& control = rt.gameObject();
  Image& picture = WidgetFactory::MakeImage(control, "Picture", Sprite(), {0, 0}, true);
  picture.rectTransform().Stretch(16, 16, 16, 16);
  Image& frame = WidgetFactory::MakePanel(control, "Frame", {0, 0}, kNormalColor);
  frame.rectTransform().Stretch();
  frame.fillCenter = false;
  frame.pixelsPerUnitMultiplier = 2;
  Button& b = control.AddComponent<Button>();
  b.SetTargetGraphic(&frame);
  KeepColoursWhenLocked(b);
  b.onClick.AddListener([&hud, p] { hud.SelectAnswer(p); });
  return control;
}

void BuildQuestion(GameObject& root, HUD_Game& hud, const QuizPictures& pics) {
  // The card keeps to the right, leaving the lower left to the character, and stretches with the
  // screen's height; its contents keep to its top and middle.
  Image& card = WidgetFactory::MakePanel(root, "Question", {1560, 0});
  // Its pivot is its centre: the layout's local x positions count from the middle of the card.
  card.rectTransform().SetAnchors({1, 0}, {1, 1}).SetPivot({0.5f, 0.5f});
  card.rectTransform().SetSizeDelta({1560, -324}).SetAnchoredPosition({-36 - 780, -150});
  GameObject& q = card.gameObject();

  Text& text = Label(q, "QuestionText", "", 56, Style::ink, true);
  text.rectTransform().SetAnchor({0.5f, 1}).SetSizeDelta({1320, 150});
  text.rectTransform().SetAnchoredPosition({0, -100});
  Fitted(text, 24);

  Text& imgText = Label(q, "QuestionImgText", "", 50, Style::ink, true);
  imgText.rectTransform().SetAnchor({0.5f, 1}).SetSizeDelta({900, 170});
  imgText.rectTransform().SetAnchoredPosition({225, -110});
  Fitted(imgText, 24);
  imgText.SetEnabled(false);

  // The picture takes the card's left part, from its top margin to its bottom margin, up to the
  // answers; it keeps its own shape inside, so a tall screen gives it no more than its width.
  Image& holder = WidgetFactory::MakePanel(q, "QuestionImage", {0, 0}, Color(1, 1, 1, 0));
  holder.raycastTarget = false;
  holder.rectTransform().SetAnchors({0, 0}, {0, 1}).SetPivot({0, 0.5f});
  // A little above the middle, clear of the quiz character that stands over the lower left.
  holder.rectTransform().SetSizeDelta({kQuestionPictureWidth, -200}).SetAnchoredPosition({24, 50});
  Image& picture = WidgetFactory::MakeImage(holder.gameObject(), "Picture", Sprite(), {0, 0}, true);
  picture.raycastTarget = false;
  picture.rectTransform().Stretch();
  holder.gameObject().SetActive(false);
  holder.gameObject().AddComponent<KeepAbove>();

  RectTransform& answers = WidgetFactory::MakeRect(q, "Answers", {1400, 460});
  answers.SetAnchoredPosition({0, -70});
  GridLayoutGroup& grid =
      WidgetFactory::MakeGrid(answers.gameObject(), "TextAnswers", {0, 0}, {440, 128}, 2, {36, 28});
  grid.rectTransform().Stretch();
  RowLayoutGroup& row = WidgetFactory::MakeRow(answers.gameObject(), "PictureAnswers", {0, 0}, 24);
  row.rectTransform().Stretch(0, 140, 0, 0);
  for (int p = 0; p < 4; ++p) {
    hud.textAnswersObj.push_back(&TextAnswer(grid.gameObject(), hud, p));
    hud.imgAnswersObj.push_back(&PictureAnswer(row.gameObject(), hud, p));
  }
  for (GameObject* o : hud.textAnswersObj) o->SetActive(false);
  for (GameObject* o : hud.imgAnswersObj) o->SetActive(false);

  // The question-sound control: moved next to the end of the question's text.
  RectTransform& sound = WidgetFactory::MakeRect(q, "QuestionSound", {100, 100});
  sound.SetAnchor({0.5f, 1}).SetAnchoredPosition({0, -100});
  AudioSource& audio = sound.gameObject().AddComponent<AudioSource>();
  Image& speaker = WidgetFactory::MakeImage(sound.gameObject(), "QuestionSoundButton", pics.speaker,
                                            {100, 100}, true);
  Button& play = speaker.gameObject().AddComponent<Button>();
  play.onClick.AddListener([&hud] { hud.PlaySound(); });
  sound.gameObject().SetActive(false);

  hud.questionObj = &q;
  hud.questionText = &text;
  hud.questionImgText = &imgText;
  hud.questionImageObj = &holder.gameObject();
  hud.questionImage = &picture;
  hud.questionSound = &sound.gameObject();
  hud.questionAudio = &audio;
  hud.answersObj = &answers;
  hud.answerLayout = &grid;
  hud.correctColor = Style::correct;
  hud.wrongColor = Style::wrong;
  hud.normalColor = kNormalColor;
}

// Five colours of paper, each its own effect so that each lasts its own time.
void BuildConfetti(GameObject& star, const QuizPictures& pics) {
  GameObject& burst = GameObject::Create("Confeti", &star);
  RectTransform::Of(burst).SetSizeDelta({0, 0});
  Confeti& confeti = burst.AddComponent<Confeti>();
  AudioSource& fanfare = burst.AddComponent<AudioSource>();
  fanfare.clip = LoadClip("sounds/confeti.mp3", "Confeti");
  confeti.audioSource = &fanfare;
  const Color colours[] = {Color::Hex(0xF4A261), Color::Hex(0x2A9D8F), Color::Hex(0xE76F51),
                           Color::Hex(0xFFD166), Color::Hex(0x8E7CC3)};
  for (int i = 0; i < 5; ++i) {
    GameObject& o = GameObject::Create("Paper_" + std::to_string(i), &burst);
    RectTransform::Of(o).SetSizeDelta({0, 0});
    ParticleSystem& effect = o.AddComponent<ParticleSystem>();
    effect.playOnAwake = false;
    effect.loop = false;
    effect.worldSpace = false;  // in the panel's layout units, whatever the screen
    effect.duration = 2.6f + 0.2f * float(i);
    effect.emissionRate = 0;
    effect.burstCount = 36;
    effect.spread = 150;
    effect.startSpeed = {700, 1300};
    effect.gravity = 1500;
    effect.startLifetime = {1.6f, 2.5f};
    effect.startSize = {18, 30};
    effect.startRotation = {0, 360};
    effect.angularVelocity = {-400, 400};
    effect.startColor = colours[i];
    effect.endColor = {colours[i].r, colours[i].g, colours[i].b, 0};
    effect.sprite = pics.confetti;
    effect.seed = 11u + unsigned(i);
    confeti.particles.push_back(&effect);
  }
}

void BuildResults(GameObject& root, HUD_Game& hud, const QuizPictures& pics) {
  Image& results = Shade(root, "Results");
  GameObject& r = results.gameObject();
  // Below the question strip, the star inside it: nothing of the strip's marks is covered.
  Image& panel = WidgetFactory::MakePanel(r, "ResultsPanel", {980, 660}, kWhite);
  panel.rectTransform().SetAnchor({0.5f, 1}).SetPivot({0.5f, 1}).SetAnchoredPosition({0, -306});
  GameObject& p = panel.gameObject();

  RectTransform& star = WidgetFactory::MakeRect(p, "ResultsStar", {210, 210});
  star.SetAnchor({0.5f, 1}).SetPivot({0.5f, 1}).SetAnchoredPosition({0, -16});
  Image& glow = Picture(star.gameObject(), "Glow", pics.glow, {400, 400});
  Image& empty = Picture(star.gameObject(), "Empty", pics.starEmpty, {210, 210});
  Image& full = Picture(star.gameObject(), "Fill", pics.starFull, {210, 210});
  BuildConfetti(full.gameObject(), pics);
  // As before any result: the empty star.
  full.gameObject().SetActive(false);
  glow.gameObject().SetActive(false);

  Text& score = Label(p, "ScoreText", "0/0", 110, Style::ink, true);
  score.gameObject().SetTag("letterColor");
  score.rectTransform().SetAnchor({0.5f, 1}).SetSizeDelta({800, 130});
  score.rectTransform().SetAnchoredPosition({0, -300});
  Text& message = Label(p, "ResultText", "", 44, Style::ink);
  message.rectTransform().SetAnchor({0.5f, 1}).SetSizeDelta({860, 130});
  message.rectTransform().SetAnchoredPosition({0, -434});

  RowLayoutGroup& buttons = WidgetFactory::MakeRow(p, "Buttons", {920, Style::buttonHeight}, 40);
  buttons.rectTransform().SetAnchor({0.5f, 0}).SetPivot({0.5f, 0}).SetAnchoredPosition({0, 48});
  Button& repeat =
      WidgetFactory::MakeButton(buttons.gameObject(), "RepeatButton", "Torna-hi",
                                [&hud] { hud.Repeat(); }, Style::accentStrong, {380, 112});
  WidgetFactory::MakeButton(buttons.gameObject(), "ResultsBackToMapButton", "Tornar al mapa",
                            [&hud] { hud.ReturnToMap(); }, Style::primary, {440, 112});
  r.SetActive(false);

  hud.resultsObj = &r;
  hud.repeatQuizButton = &repeat.rectTransform();
  hud.scoreText = &score;
  hud.resultText = &message;
  hud.resultsStar = {&empty.gameObject(), &full.gameObject(), &glow.gameObject()};
  hud.winString = kWinString;
  hud.loseString = kLoseString;
}

void BuildConfirm(GameObject& root, HUD_Game& hud) {
  Image& confirm = Shade(root, "ConfirmBackToMap");
  GameObject& c = confirm.gameObject();
  Image& panel = WidgetFactory::MakePanel(c, "ConfirmPanel", {940, 460}, kWhite);
  GameObject& p = panel.gameObject();
  Text& ask =
      Label(p, "ConfirmText", "Vols tornar al mapa?", Style::headingSize + 8, Style::ink, true);
  ask.gameObject().SetTag("letterColor");
  ask.rectTransform().SetAnchor({0.5f, 1}).SetSizeDelta({860, 100});
  ask.rectTransform().SetAnchoredPosition({0, -90});
  Text& note = Label(p, "Note", "Si surts ara, aquest joc no es guardarà.", 38, Style::inkSoft);
  note.rectTransform().SetAnchor({0.5f, 1}).SetSizeDelta({860, 90});
  note.rectTransform().SetAnchoredPosition({0, -185});
  RowLayoutGroup& buttons = WidgetFactory::MakeRow(p, "Buttons", {880, Style::buttonHeight}, 40);
  buttons.rectTransform().SetAnchor({0.5f, 0}).SetPivot({0.5f, 0}).SetAnchoredPosition({0, 48});
  WidgetFactory::MakeButton(buttons.gameObject(), "ConfirmBackToMapNo", "No, continuo",
                            [&hud] { hud.OpenConfirmBackToMap(false); }, Style::primary,
                            {400, 112});
  WidgetFactory::MakeButton(buttons.gameObject(), "ConfirmBackToMapYes", "Sí, surto",
                            [&hud] { hud.ReturnToMap(); }, Style::danger, {400, 112});
  c.SetActive(false);
  hud.panelConfirmBackToMap = &c;
}

}  // namespace

void BuildQuizScene(Scene&) {
  QuizPictures pics = LoadPictures();

  Canvas& canvas = WidgetFactory::MakeCanvas("QuizHud", kSortingOrder);
  GameObject& root = canvas.gameObject();
  root.SetTag("QuizHud");
  HUD_Game& hud = root.AddComponent<HUD_Game>();

  // The subject's screen colour fills what the background picture leaves, and keeps touches
  // from the map.
  Image& screen = WidgetFactory::MakeImage(root, "ScreenColor", Sprite(), {0, 0});
  screen.color = Style::background;
  screen.gameObject().SetTag("ScreenColor");
  screen.rectTransform().Stretch();
  // A 16:9 area standing on the bottom edge, large enough to cover every screen from 4:3 to 19.5:9,
  // so that the ground always shows and the sky runs under the header.
  RectTransform& area = WidgetFactory::MakeRect(root, "BackgroundArea", {2340, 1316});
  area.SetAnchor({0.5f, 0}).SetPivot({0.5f, 0}).SetAnchoredPosition({0, 0});
  Image& background =
      WidgetFactory::MakeImage(root, "QuizBackground", Sprite(), {2340, 1316}, true);
  background.raycastTarget = false;
  background.rectTransform().SetAnchor({0.5f, 0}).SetPivot({0.5f, 0}).SetAnchoredPosition({0, 0});
  PreserveAspectUI& fit = background.gameObject().AddComponent<PreserveAspectUI>();
  fit.canvas = &area;
  hud.backgroundPanel = &fit;

  BuildStrip(root, hud, pics);
  BuildQuestion(root, hud, pics);

  // The module's character stands at the lower left, over the card's edge.
  RectTransform& character = WidgetFactory::MakeRect(root, "CharacterContainer");
  character.SetAnchors({0, 0}, {0.17f, 0.46f}).SetPivot({0, 0});
  character.SetSizeDelta({0, 0}).SetAnchoredPosition({8, 0});
  hud.characterContainer = &character;
  // The picture stays above the character that stands there.
  if (auto* fit = hud.questionImageObj ? hud.questionImageObj->GetComponent<KeepAbove>() : nullptr)
    fit->below = character.WeakAs<RectTransform>();

  BuildHeader(root, hud, pics);

  GameObject& sounds = GameObject::Create("Sounds", &root);
  sounds.AddComponent<AudioSource>();
  SoundManager& table = sounds.AddComponent<SoundManager>();
  table.sounds = {{"Correct", LoadClip("sounds/correct.mp3", "Correct")},
                  {"Incorrect", LoadClip("sounds/incorrect.mp3", "Incorrect")}};
  hud.sounds = &table;

  BuildResults(root, hud, pics);
  BuildConfirm(root, hud);
}

}  // namespace camins
