// A screen of every widget kind in the shared style, drawn headless: the scroll list clips its
// items, the world overlay shows above its character, particles and a wavy line show in the world.
#include <gtest/gtest.h>

#include "engine/cameras/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/drawing/LineRenderer.h"
#include "engine/drawing/ParticleSystem.h"
#include "engine/drawing/SpriteRenderer.h"
#include "engine/text/TextJitter.h"
#include "engine/ui/WidgetFactory.h"
#include "sdl/HeadlessScreen.h"

namespace camins::test {
namespace {

class Gallery : public HeadlessScreen {};

TEST_F(Gallery, EveryWidgetKindDrawsInTheSharedStyle) {
  Open(1280, 720);
  Camera& cam = Camera::CreateMain();
  cam.backgroundColor = Color::Hex(0x9CC69B);

  // The world: a character with a speech bubble, a wavy path, sparks.
  GameObject& hero = GameObject::Create("Hero");
  hero.transform().SetPosition({-4, -1.5f, 0});
  hero.AddComponent<SpriteRenderer>().sprite = graphics->RoundedSprite();
  hero.GetComponent<SpriteRenderer>()->color = Style::secondary;
  Canvas& bubble = WidgetFactory::MakeWorldCanvas("Bubble", &hero, {300, 140}, 0.01f);
  bubble.transform().SetLocalPosition({0, 1.6f, 0});
  Image& bubblePanel = WidgetFactory::MakePanel(bubble.gameObject(), "Body", {300, 140});
  bubblePanel.rectTransform().Stretch();
  Button& play = WidgetFactory::MakeButton(bubblePanel.gameObject(), "Play", "Prova \nd'Anglès", {},
                                           Style::accent, {260, 110});
  play.gameObject().GetComponentInChildren<Text>()->fontSize = 34;

  LineRenderer& path = GameObject::Create("Path").AddComponent<LineRenderer>();
  path.SetPositions({{-4, -3, 0}, {-2, -2.2f, 0}, {0, -3.2f, 0}, {2, -2.4f, 0}, {4, -3.3f, 0}});
  path.SetWidth(0.25f);
  path.startColor = Style::danger;
  path.endColor = Style::accent;
  path.numCapVertices = 6;
  ParticleSystem& sparks = GameObject::Create("Sparks").AddComponent<ParticleSystem>();
  sparks.transform().SetPosition({4, -3.3f, 0});
  sparks.startColor = Style::accent;
  sparks.endColor = Color(1, 1, 1, 0);
  sparks.emissionRate = 60;
  sparks.startSpeed = {1, 2};
  sparks.spread = 90;

  // The overlay: a title, a quiz panel with a 2-column grid of answers, a switch, a list.
  Canvas& hud = WidgetFactory::MakeCanvas("HUD");
  Text& title = WidgetFactory::MakeText(hud.gameObject(), "Title", "Camins · Mòdul 1",
                                        Style::titleSize, Style::ink, TextAnchor::UpperCenter);
  title.bold = true;
  title.rectTransform().SetAnchors({0, 1}, {1, 1}).SetPivot({0.5f, 1}).SetSizeDelta({0, 120});
  title.rectTransform().SetAnchoredPosition({0, -20});

  Image& quiz = WidgetFactory::MakePanel(hud.gameObject(), "Quiz", {900, 560});
  quiz.rectTransform().SetAnchor({1, 0.5f}).SetPivot({1, 0.5f}).SetAnchoredPosition({-60, 40});
  Text& question = WidgetFactory::MakeText(quiz.gameObject(), "Question",
                                           "Quina és la capital de Catalunya? Tria la resposta.",
                                           Style::bodySize);
  question.rectTransform().Stretch(40, 330, 40, 30);
  GridLayoutGroup& grid =
      WidgetFactory::MakeGrid(quiz.gameObject(), "Answers", {820, 280}, {390, 120}, 2);
  grid.rectTransform().SetAnchoredPosition({0, -90});
  const char* answers[] = {"Barcelona", "Girona", "Lleida", "Tarragona"};
  Color colors[] = {Style::correct, Style::secondary, Style::wrong, Style::secondary};
  for (int i = 0; i < 4; ++i)
    WidgetFactory::MakeButton(grid.gameObject(), "Answer" + std::to_string(i), answers[i], {},
                              colors[i]);
  Text& timer = WidgetFactory::MakeText(quiz.gameObject(), "Time", "9s", 40, Style::wrong);
  timer.rectTransform().SetAnchor({0, 1}).SetSizeDelta({120, 60}).SetAnchoredPosition({80, -40});
  timer.gameObject().AddComponent<TextJitter>().strength = 5;

  Toggle& sound = WidgetFactory::MakeToggle(hud.gameObject(), "Sound", "So", true);
  sound.rectTransform().SetAnchor({0, 1}).SetPivot({0, 1}).SetAnchoredPosition({60, -160});
  Toggle& timeLimit = WidgetFactory::MakeToggle(hud.gameObject(), "Time limit", "Temps", false);
  timeLimit.rectTransform().SetAnchor({0, 1}).SetPivot({0, 1}).SetAnchoredPosition({60, -290});

  ScrollRect& list = WidgetFactory::MakeScrollList(hud.gameObject(), "Modules", {1700, 200});
  list.rectTransform().SetAnchor({0.5f, 0}).SetPivot({0.5f, 0}).SetAnchoredPosition({0, 30});
  RectTransform& content = *list.content;
  content.SetSizeDelta({8 * 420.f, 0});
  for (int i = 0; i < 8; ++i)
    WidgetFactory::MakePanel(content.gameObject(), "Card" + std::to_string(i), {400, 180},
                             i % 2 ? Style::accent : Style::primary);

  for (int i = 0; i < 20; ++i) engine->Frame(1 / 60.f);
  std::string file = OutputPath("gallery.png");
  ASSERT_TRUE(renderer->SaveScreenshot(file));
  Picture shot(file);
  ASSERT_TRUE(shot.ok());

  // 1920 × 1080 layout units on 1280 × 720 pixels: two thirds of a pixel each.
  const float k = 720.f / 1080.f;
  // The list is 1700 units wide: its fifth card starts at 4 × 420 units, past its right edge.
  int listRight = int(640 + 850 * k);
  Rgba beyond = shot.At(listRight + 4, int(720 - (30 + 100) * k));
  EXPECT_TRUE(Close(beyond, FromColor(cam.backgroundColor))) << beyond.r << "," << beyond.g;
  // The bubble's panel stands 1.6 units above the hero.
  // Its panel (3 × 1.4 units round (-4, 0.1)) shows white above its button.
  Vector3 above = cam.WorldToScreenPoint({-3, 0.73f, 0});
  EXPECT_TRUE(Close(shot.At(int(above.x), int(above.y)), FromColor(Style::panel), 12));
}

}  // namespace
}  // namespace camins::test
