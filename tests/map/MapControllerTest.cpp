// The map scene on real frames with taps through the input: where the traveller starts, the
// travel rule and its refusals, taps while dragging and from widgets, the road back from a quiz
// with its offers and completion messages, the intro's hand-over, the menu and settings, leaving
// with a save, and a module without any content.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "MapSceneRig.h"
#include "engine/files/Files.h"
#include "state/ContentRules.h"

namespace camins::test {
namespace {

class MapControllerTest : public MapSceneRig {};

struct StartCase {
  int saved;     // the saved position before the map opens
  int standsOn;  // the marker the traveller stands on
  int recorded;  // the saved position once the map has started
  bool error;    // an error line about the position
};

TEST_F(MapControllerTest, TheTravellerStartsOnTheSavedPositionOrOnTheFirstPoint) {
  const StartCase cases[] = {
      {-1, 0, 0, false},  // first visit: the first point, recorded at once
      {0, 0, 0, false},   // a module whose progress was reset
      {7, 7, 7, false},
      {30, 0, 0, true},  // a position no marker has
  };
  MakeGameMaster();
  RegisterScenes();
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.saved);
    (*master->dataOfFile.playerPoint)[0] = c.saved;
    log.Clear();
    controller = nullptr;
    Open();
    EXPECT_EQ(traveller->currentPoint.Get(), &Marker(c.standsOn));
    EXPECT_EQ(master->GetPlayerPosition(0), c.recorded);
    EXPECT_EQ(traveller->Position(),
              Marker(c.standsOn).PlayerPosition() + traveller->positionOffset);
    EXPECT_EQ(!log.Errors().empty(), c.error);
    // Standing on a point not yet passed, the bubble offers its quiz.
    GameObject* bubble = FindByName("Bafarada");
    ASSERT_NE(bubble, nullptr);
    EXPECT_TRUE(bubble->activeInHierarchy());
  }
}

TEST_F(MapControllerTest, TapsThatTheTravelRuleRefusesAreLoggedAndChangeNothing) {
  MakeGameMaster();
  Score(0, 1);  // the first point passed, so its neighbours are open
  Score(3, 2);  // a perfect point further on
  Open();
  ASSERT_EQ(Marker(0).state, 1);

  Tap(Marker(0));  // where it stands
  EXPECT_EQ(Refusals(), 1);
  Tap(Marker(2));  // not passed, behind the not-passed point 1
  EXPECT_EQ(Refusals(), 2);
  EXPECT_FALSE(traveller->isTraveling());
  EXPECT_EQ(master->GetPlayerPosition(0), 0);

  Tap(Marker(1));  // a neighbour of a passed point
  EXPECT_EQ(Refusals(), 2);
  EXPECT_TRUE(traveller->isTraveling());
  EXPECT_EQ(master->GetPlayerPosition(0), 1);  // recorded when the walk starts
  Tap(Marker(1));                              // the point it is walking to
  EXPECT_EQ(Refusals(), 3);
  WalkToTheEnd();
  EXPECT_EQ(traveller->currentPoint.Get(), &Marker(1));

  Tap(Marker(3));  // passed points are open wherever they lie
  EXPECT_EQ(Refusals(), 3);
  EXPECT_EQ(traveller->targetPoint.Get(), &Marker(3));
  EXPECT_EQ(master->GetPlayerPosition(0), 3);
  WalkToTheEnd();
  EXPECT_EQ(traveller->currentPoint.Get(), &Marker(3));
}

TEST_F(MapControllerTest, NothingIsTakenBeforeTheIntroHasHandedOver) {
  MakeGameMaster();
  RegisterScenes();
  ASSERT_TRUE(engine.scenes().LoadScene("MapCicleInicial"));
  controller = FindObjectOfType<MapController>();
  Until([this] { return controller->initMapFlag; });
  ASSERT_TRUE(controller->initMapFlag);
  EXPECT_FALSE(controller->flagIntroCamera);
  Tap(OnScreen(controller->arrayQuizPointsUI[0]->transform().position()));
  EXPECT_EQ(Refusals(), 0);
  Until([this] { return controller->flagIntroCamera; });
  EXPECT_GE(Time::time(), 1.2);
  traveller = controller->player.Get();
  Frames(120);
  Tap(Marker(0));
  EXPECT_EQ(Refusals(), 1);
}

TEST_F(MapControllerTest, ATapAcceptedWhileTheMapIsDraggedGlidesTheCameraBack) {
  MakeGameMaster();
  Score(0, 1);
  Open();
  GameObject& target = *controller->CamTarget.Get();
  const Vector2 empty = OnScreen(Vector3{16, 2, 0});
  input.InjectFingerDown(3, empty);
  Frame();
  EXPECT_TRUE(dragger->isDragging);
  input.InjectFingerMove(3, {empty.x + 240, empty.y - 120});
  Frame();
  input.InjectFingerUp(3, {empty.x + 240, empty.y - 120});
  Frames(3);
  ASSERT_NE(target.parent(), &traveller->gameObject());  // dragged away, waiting to glide back

  Tap(Marker(1));
  EXPECT_TRUE(traveller->isTraveling());
  EXPECT_TRUE(dragger->isForceRetrun);
  Until([this] { return !dragger->isDragging; }, 400);
  EXPECT_EQ(target.parent(), &traveller->gameObject());
  EXPECT_EQ(target.transform().localPosition(), dragger->camOffset);
  EXPECT_EQ(dragger->Fov(), dragger->defaultZoom);
}

TEST_F(MapControllerTest, AMarkerIsTappedOnlyByOneFingerLiftedWhereItCameDown) {
  MakeGameMaster();
  Score(0, 1);
  Open();
  const Vector2 on = OnScreen(Marker(1));
  // Held: nothing yet. A second finger makes it a pinch, which taps nothing when lifted.
  input.InjectFingerDown(3, on);
  Frames(3);
  EXPECT_FALSE(traveller->isTraveling());
  input.InjectFingerDown(4, {on.x + 200, on.y});
  Frames(2);
  input.InjectFingerUp(4, {on.x + 260, on.y});
  Frame();
  input.InjectFingerUp(3, on);
  Frames(2);
  EXPECT_FALSE(traveller->isTraveling());
  // A finger that slides away before it is lifted taps nothing either.
  input.InjectFingerDown(3, on);
  Frame();
  input.InjectFingerMove(3, {on.x + 120, on.y});
  Frame();
  input.InjectFingerUp(3, {on.x + 120, on.y});
  Frames(2);
  EXPECT_FALSE(traveller->isTraveling());
  EXPECT_EQ(Refusals(), 0);
  // One finger, held a while and lifted where it came down, is a tap.
  input.InjectFingerDown(3, on);
  Frames(20);
  EXPECT_FALSE(traveller->isTraveling());
  input.InjectFingerUp(3, on);
  Frames(2);
  EXPECT_TRUE(traveller->isTraveling());
}

TEST_F(MapControllerTest, AFingerThatLandsOnAWidgetDoesNothingUntilLifted) {
  MakeGameMaster();
  Score(0, 1);
  Open();
  const Vector3 home = controller->CamTarget->transform().position();
  const Vector2 onButton = OnScreen("MenuButton");
  input.InjectFingerDown(3, onButton);
  Frame();
  EXPECT_TRUE(controller->needRelese);
  // It slides over the empty map and over a marker, and is lifted there.
  input.InjectFingerMove(3, OnScreen(Vector3{16, 2, 0}));
  Frame();
  input.InjectFingerMove(3, OnScreen(Marker(1)));
  Frame();
  input.InjectFingerUp(3, OnScreen(Marker(1)));
  Frame();
  Frame();
  EXPECT_FALSE(controller->needRelese);
  EXPECT_FALSE(dragger->isDragging);
  EXPECT_FALSE(traveller->isTraveling());
  EXPECT_EQ(controller->CamTarget->transform().position(), home);
  EXPECT_FALSE(controller->mapmenu->activeSelf());  // lifted away from the button: no press
  EXPECT_EQ(Refusals(), 0);
}

TEST_F(MapControllerTest, ThePassedMessageComesOnceThenTheAllPerfectOneAndNeverThePassedAfterIt) {
  MakeGameMaster();
  for (int id = 1; id < 22; ++id) Score(id, 2);
  Open();
  auto count = [](const char* name) {
    int n = 0;
    ForEachObject([&](GameObject& o) { n += o.name() == name; }, true);
    return n;
  };
  PlayedAndReturned(0);  // still not passed: no message
  EXPECT_EQ(count("HalfCompleteMessage"), 0);

  PlayedAndReturned(1);  // every point passed, one not perfect
  EXPECT_EQ(count("HalfCompleteMessage"), 1);
  EXPECT_FALSE(traveller->gameObject().activeSelf());
  Tap("CompleteMessageClose");
  EXPECT_EQ(count("HalfCompleteMessage"), 0);
  EXPECT_TRUE(traveller->gameObject().activeSelf());
  // The message asks for the stars: the point where the traveller stands is offered again.
  ASSERT_NE(FindByName("AccesButton"), nullptr);
  EXPECT_TRUE(FindByName("AccesButton")->GetComponent<Button>()->interactable);

  PlayedAndReturned(1);  // again: shown once per visit
  EXPECT_EQ(count("HalfCompleteMessage"), 0);

  PlayedAndReturned(2);  // now every point is perfect
  EXPECT_EQ(count("CompleteMessage"), 1);
  EXPECT_EQ(count("HalfCompleteMessage"), 0);
  Tap("CompleteMessageClose");
  PlayedAndReturned(2);
  EXPECT_EQ(count("CompleteMessage"), 0);
  EXPECT_EQ(count("HalfCompleteMessage"), 0);
}

TEST_F(MapControllerTest, AMessageCoversTheMapSoThatTapsMeetIt) {
  MakeGameMaster();
  Score(0, 1);
  Open();
  controller->HalfCompleteMessage();
  Frame();
  Tap(Marker(1));
  EXPECT_FALSE(traveller->isTraveling());
  EXPECT_EQ(Refusals(), 0);
  // Two messages each hide the traveller; closing either shows it again.
  controller->AllCompleteMessage();
  Frame();
  Tap("CompleteMessageClose");
  EXPECT_TRUE(traveller->gameObject().activeSelf());
}

TEST_F(MapControllerTest, APointPlayedToPerfectIsNotOfferedAgainAndAPassedOneIs) {
  MakeGameMaster();
  Open();
  GameObject& bubble = *FindByName("Bafarada", true);
  EXPECT_TRUE(bubble.activeInHierarchy());
  PlayedAndReturned(1);
  EXPECT_TRUE(bubble.activeInHierarchy());
  EXPECT_EQ(Marker(0).state, 1);
  PlayedAndReturned(2);
  EXPECT_EQ(Marker(0).state, 2);
  EXPECT_FALSE(bubble.activeInHierarchy());
}

TEST_F(MapControllerTest, TheMenuButtonOpensTheMapMenuAndClosesTheSettings) {
  MakeGameMaster();
  Open();
  GameObject& menuButton = controller->menuButton->gameObject();
  const Vector2 place = menuButton.GetComponent<RectTransform>()->ScreenCenter();
  Tap("MenuButton");
  EXPECT_TRUE(controller->mapmenu->activeSelf());
  EXPECT_TRUE(dragger->pause);
  EXPECT_EQ(menuButton.parent(), controller->mapmenu.Get());

  Tap("OpenSettingsButton");
  EXPECT_TRUE(controller->settingsPanel->activeSelf());
  EXPECT_EQ(menuButton.parent(), controller->settingsPanel.Get());
  Tap("TimeLimitToggle");
  EXPECT_FALSE(master->settings->timeLimit);
  Tap("SoundToggle");
  EXPECT_FALSE(master->settings->soundON);

  Tap("MenuButton");  // closes the settings, the map menu stays
  EXPECT_FALSE(controller->settingsPanel->activeSelf());
  EXPECT_TRUE(controller->mapmenu->activeSelf());
  EXPECT_EQ(menuButton.parent(), controller->mapmenu.Get());
  Tap("MenuButton");
  EXPECT_FALSE(controller->mapmenu->activeSelf());
  EXPECT_FALSE(dragger->pause);
  EXPECT_EQ(menuButton.parent(), controller->mapPanel.Get());
  // The button kept its place on the screen through every move.
  Vector2 now = menuButton.GetComponent<RectTransform>()->ScreenCenter();
  EXPECT_NEAR(now.x, place.x, 0.5f);
  EXPECT_NEAR(now.y, place.y, 0.5f);
}

TEST_F(MapControllerTest, LeavingForTheMainMenuSavesFirst) {
  MakeGameMaster();
  Open();
  const std::string save = Files::Combine(dir.Path(), "data.sav");
  ASSERT_FALSE(Files::Exists(save));
  Tap("MenuButton");
  input.InjectFingerDown(5, OnScreen("BackToMenuButton"));
  Frame();
  input.InjectFingerUp(5, OnScreen("BackToMenuButton"));
  Frame();  // pressed: saved at once, the main menu loads at the next frame
  EXPECT_TRUE(Files::Exists(save));
  EXPECT_EQ(engine.scenes().activeSceneName(), "MapCicleInicial");
  Frames(2);
  EXPECT_EQ(engine.scenes().activeSceneName(), "MainMenu");
  EXPECT_NE(GameMaster::instance(), nullptr);
}

TEST_F(MapControllerTest, WithoutAnyContentTheLoadingPanelSaysSoAndLeadsBack) {
  content = "not the server layout";
  MakeGameMaster();
  master->defaultJsonDataPath = "noSuchResource";
  for (ModuloData& m : master->allModules) m.defaultQuizes = "resources/noSuchDefault.json";
  RegisterScenes();
  ASSERT_TRUE(engine.scenes().LoadScene("MapCicleInicial"));
  controller = FindObjectOfType<MapController>();
  GameObject* back = FindByName("LoadingBackButton", true);
  ASSERT_NE(back, nullptr);
  Until([back] { return back->activeInHierarchy(); });
  EXPECT_FALSE(controller->initMapFlag);
  EXPECT_TRUE(controller->loadingPanel->activeInHierarchy());
  EXPECT_NE(controller->loadingText->text.find("No s'han pogut carregar"), std::string::npos);
  Tap("LoadingBackButton");
  Frames(2);
  EXPECT_EQ(engine.scenes().activeSceneName(), "MainMenu");
}

// The download goes on (a server may trickle for its whole deadline); the pupil need not.
TEST_F(MapControllerTest, ASlowDownloadOffersTheWayBackAfterAFewSeconds) {
  std::atomic<bool> released{false};
  HttpTestServer silent;
  silent.server.Get(".*", [&released](const httplib::Request&, httplib::Response& r) {
    for (int i = 0; i < 2000 && !released; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    r.set_content("", "text/plain");
  });
  MakeGameMaster();
  master->contentBaseUrl = silent.Url("/");
  RegisterScenes();
  ASSERT_TRUE(engine.scenes().LoadScene("MapCicleInicial"));
  controller = FindObjectOfType<MapController>();
  GameObject* back = FindByName("LoadingBackButton", true);
  ASSERT_NE(back, nullptr);
  const int patience = static_cast<int>(MapController::kLoadingPatienceSeconds / kStep);
  Frames(patience - 10);
  EXPECT_FALSE(back->activeInHierarchy()) << "not at once: most downloads take a moment";
  Frames(20);
  ASSERT_TRUE(back->activeInHierarchy());
  EXPECT_TRUE(controller->loadingPanel->activeInHierarchy());
  EXPECT_EQ(controller->loadingText->text, "Carregant el mapa…");
  Tap("LoadingBackButton");
  Frames(2);
  EXPECT_EQ(engine.scenes().activeSceneName(), "MainMenu");
  released = true;
}

// A theme the subject colours have no row for (a one-key slip) once stopped the map half way
// through its start, on the loading panel for good. Such a quiz is never played: the module's
// own default quiz of that point stands in for it.
TEST_F(MapControllerTest, ContentBreakingARuleStillOpensTheMapWithEveryQuizPlayable) {
  Quizes slips = MakeContent({0, 1, 2, 3, 4});
  slips.quizes[0].theme = 5;
  slips.quizes[6].questions[1].answerType = 7;
  content = ContentPacker::Pack(slips);
  Open();
  EXPECT_FALSE(controller->loadingPanel->activeInHierarchy());
  for (int k = 0; k < MapController::kQuizPoints; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(ContentRules::CheckQuiz(k, Marker(k).quiz), std::vector<std::string>{});
    if (k != 0 && k != 6) {
      EXPECT_EQ(Marker(k).quiz.title, slips.quizes[k].title);
    }
  }
  EXPECT_EQ(log.Errors().size(), 2u);
}

}  // namespace
}  // namespace camins::test

namespace camins::test {
namespace {

TEST_F(MapControllerTest, TheMapGoesUnderItsLoadingPanelBeforeTheMenuIsBuiltAndThePanelGoesWithIt) {
  Open();
  bool menuReady = false;
  engine.scenes().Register(
      "MainMenu", [](Scene&) { GameObject::Create("MainMenuMark"); },
      [&] { return [&] { return menuReady; }; });
  controller->BackToMenu();
  Frames(3);
  EXPECT_EQ(engine.scenes().GetSceneByName("MapCicleInicial"), nullptr);
  EXPECT_EQ(FindByName("MainMenuMark"), nullptr);
  EXPECT_NE(FindByName("LoadingPanel"), nullptr) << "the pupil still sees the loading panel";
  menuReady = true;
  Frames(1);
  EXPECT_NE(FindByName("MainMenuMark"), nullptr);
  EXPECT_EQ(FindByName("LoadingPanel"), nullptr) << "not drawn over the menu";
  Frames(1);
  EXPECT_EQ(FindByName("LoadingPanel", true), nullptr);
}

}  // namespace
}  // namespace camins::test
