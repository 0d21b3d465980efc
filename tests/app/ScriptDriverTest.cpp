// The automation driver playing scripts on a small test scene in-process, through the same
// headless screen, input and widget layer as the program: every command, the failures and their
// messages, and the try prefix.
#include <gtest/gtest.h>

#include <memory>

#include "app/ScriptDriver.h"
#include "app/ScriptParser.h"
#include "engine/base/Log.h"
#include "engine/cameras/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiRaycaster.h"
#include "engine/ui/WidgetFactory.h"
#include "sdl/HeadlessScreen.h"

namespace camins::test {
namespace {

using app::ScriptDriver;
using app::ScriptParser;

// A map marker: counts the lifted touches whose ray through the main camera hits its box.
class MarkerTaps : public Component {
 public:
  // Looks only at touches in their Ended phase, so a tap adds one however many frames the finger
  // was down.
  void Update() override {
    for (const Touch& t : Input::Current().touches()) {
      if (t.phase != TouchPhase::Ended) continue;
      RaycastHit hit;
      if (gameObject().GetComponent<BoxCollider>()->Raycast(
              Camera::main()->ScreenPointToRay(t.position), hit)) {
        ++taps;
        Log::Info("marker 3 tapped");
      }
    }
  }
  int taps = 0;
};

// Shows a hidden object half a second into the scene.
class Reveal : public Component {
 public:
  WeakRef<GameObject> target;
  void Update() override {
    elapsed += Time::deltaTime();
    // Once the target is active the last condition is false, so "revealed" is logged a single
    // time.
    if (elapsed >= 0.5f && target && !target->activeSelf()) {
      target->SetActive(true);
      Log::Info("revealed");
    }
  }
  float elapsed = 0;
};

// What two fingers did: their distance apart when they came down and when they were lifted.
class PinchMeter : public Component {
 public:
  // Frames without exactly two touches are passed over, so the last pinch's distances stay
  // readable after the fingers are gone. The phase of the first touch stands for both.
  void Update() override {
    const auto& t = Input::Current().touches();
    if (t.size() != 2) return;
    float d = Vector2::Distance(t[0].position, t[1].position);
    if (t[0].phase == TouchPhase::Began) start = d;
    if (t[0].phase == TouchPhase::Ended) end = d;
  }
  // No distance is negative, so -1 shows that no pinch was seen.
  float start = -1, end = -1;
};

// Builds a fresh engine and scene for each test. Within one test every Run plays on the same
// engine, so button labels, counters, scene time and a quit request carry over from script to
// script.
class ScriptDriverTest : public ::testing::Test {
 protected:
  // The overlay's 1920 × 1080 layout is shown at 1280 × 720: two thirds of a pixel a unit.
  void SetUp() override {
    // The window has to be open first, because the renderer is made from it and the graphics from
    // the renderer.
    ASSERT_TRUE(window.Open({true, 1280, 720, "test"}));
    renderer = std::make_unique<sdl::SdlRenderer>(window.renderer(), engine->paths().assetsDir);
    graphics = std::make_unique<Graphics>(*renderer);
    engine->AddService(input);
    engine->AddService(ui);
    engine->AddService(*graphics);
    // Lets the input ask the widget layer whether a point lies on a widget.
    input.SetWidgetHitTest([](Vector2 p) { return UiRaycaster::IsPointerOverWidget(p); });
    engine->scenes().Register("Proves", [this](Scene&) { BuildProves(); });
    engine->scenes().Register("Second", [](Scene&) {
      Canvas& hud = WidgetFactory::MakeCanvas("HUD");
      WidgetFactory::MakeText(hud.gameObject(), "Title", "Segona pantalla");
    });
    // Comes last: the builder registered above must be known by name before the scene can be
    // loaded.
    engine->scenes().LoadScene("Proves");
  }
  void TearDown() override {
    // Users go before what they use: the driver refers to the engine, the engine was given the
    // graphics as a service, and the graphics draw through the renderer.
    driver.reset();
    engine.reset();
    graphics.reset();
    renderer.reset();
  }

  void BuildProves() {
    Camera::CreateMain();  // at (0, 0, -10), looking at the plane z = 0
    Canvas& hud = WidgetFactory::MakeCanvas("HUD");
    // A press changes the label as well as the counter, so a script can see it with expect-text
    // and a test with plays. The handler reads the play pointer only when pressed, after the
    // assignment here is done.
    play = &WidgetFactory::MakeButton(hud.gameObject(), "Play", "Juga", [this] {
      ++plays;
      play->gameObject().Find("Text")->GetComponent<Text>()->text = "Hola";
      Log::Info("play pressed");
    });
    play->rectTransform().SetAnchoredPosition({0, 200});
    locked = &WidgetFactory::MakeButton(hud.gameObject(), "Locked", "Tancat", [this] { ++plays; });
    locked->rectTransform().SetAnchoredPosition({0, -100});
    // Its handler would raise plays as well, so a press that got through would show up in the
    // count.
    locked->interactable = false;
    WidgetFactory::MakeButton(hud.gameObject(), "Next", "Següent",
                              [] { Engine::Current().scenes().LoadSceneAsync("Second"); })
        .rectTransform()
        .SetAnchoredPosition({0, -250});

    // At two thirds of a pixel a unit, 1200 × 150 units become 800 × 100 pixels centred on (640,
    // 640).
    list = &WidgetFactory::MakeScrollList(hud.gameObject(), "Modules", {1200, 150}, 0);
    list->rectTransform().SetAnchoredPosition({0, -420});
    // With inertia the list could glide on after the finger lifts, and the drag test could not
    // expect an exact position.
    list->inertia = false;
    list->content->SetSizeDelta({1800, 0});
    // Three cards of 600 units fill the 1800 of the content. All share the name Card, so a script
    // picks a single one by its text.
    for (int i = 0; i < 3; ++i)
      WidgetFactory::MakeButton(list->content->gameObject(), "Card", "Mòdul " + std::to_string(i),
                                [this] { ++cardPresses; }, Style::secondary, {600, 150});

    GameObject& secret = GameObject::Create("Secret");
    secret.SetActive(false);
    GameObject& timer = GameObject::Create("Timer");
    // The component sits on Timer, not on the hidden object it is to show.
    timer.AddComponent<Reveal>().target = secret.Weak();
    pinch = &timer.AddComponent<PinchMeter>();

    GameObject& marker = GameObject::Create("QuizPointUI (3)");
    // Stands on the plane the camera looks at and inside its view, while the far marker, at x =
    // 500, falls outside the screen.
    marker.transform().SetPosition({4, 2, 0});
    // MarkerTaps fetches this collider without a null check, so the marker must have one.
    marker.AddComponent<BoxCollider>();
    markerTaps = &marker.AddComponent<MarkerTaps>();
    GameObject::Create("Far Marker").transform().SetPosition({500, 0, 0});
  }

  // Plays the script as the program does; its exit status.
  int Run(const std::string& text, long maxFrames = 20000) {
    app::Script script = ScriptParser::Parse(text);
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(script.ok()) << script.errors.front().ToString();
    // Each script gets a new driver, so failure() tells about the latest Run only.
    driver = std::make_unique<ScriptDriver>(*engine, input, script.commands);
    // Marks the start of this script, so that Frames() afterwards gives its frames alone.
    lastFrameCount = engine->clock().frameCount;
    // The limit stops a script that would not end by itself: 20000 frames are about 333 seconds of
    // game time.
    for (long i = 0; i < maxFrames && !driver->finished(); ++i) {
      // The driver acts on both sides of the engine's frame: before it, and after it, when the
      // frame has been drawn.
      driver->BeforeFrame();
      // The step is fixed instead of measured, so waits and timeouts take the same number of
      // frames on any machine.
      engine->Frame(1 / 60.f);
      driver->AfterFrame();
      if (engine->application().quitRequested()) break;
    }
    // If the loop stopped before the script was done, the status is 1 and failure() names the line
    // that was waiting.
    return driver->ExitStatus();
  }
  double Now() const { return engine->clock().unscaledTime; }
  // The frames the last script ran.
  std::uint64_t Frames() {
    std::uint64_t n = engine->clock().frameCount - lastFrameCount;
    // Moves the mark, so the next call counts from here unless a new Run sets it again.
    lastFrameCount = engine->clock().frameCount;
    return n;
  }

  // Members are destroyed in reverse order, so the window, which the renderer is made from, is
  // declared first and goes last.
  sdl::SdlWindow window;
  std::unique_ptr<sdl::SdlRenderer> renderer;
  std::unique_ptr<Graphics> graphics;
  Input input;
  UiInput ui{input};
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
  std::unique_ptr<ScriptDriver> driver;

  // Set by BuildProves and pointing into that scene, so they are of use only while it is loaded.
  Button* play = nullptr;
  Button* locked = nullptr;
  ScrollRect* list = nullptr;
  PinchMeter* pinch = nullptr;
  MarkerTaps* markerTaps = nullptr;
  int plays = 0, cardPresses = 0;
  std::uint64_t lastFrameCount = 0;
};

// Three ways of tapping each press Play once. The second looks for "Hola", which the first press
// wrote, and the third aims at y = 360 - 200 × 2/3, about 227.
TEST_F(ScriptDriverTest, TapsReachButtonsByNameByTextAndByPoint) {
  EXPECT_EQ(Run("tap Play\n"
                "expect-text \"Hola\"\n"
                "tap-text \"Hola\"\n"
                "# the button's centre: layout (0, 200) at two thirds of a pixel a unit\n"
                "tap 640 227\n"
                "tap Locked\n"
                "expect-log \"play pressed\"\n"),
            0)
      << driver->failure();
  EXPECT_EQ(plays, 3);  // the button that is not interactable took its tap and did nothing
}

TEST_F(ScriptDriverTest, AWorldObjectIsTappedWhereTheMainCameraShowsIt) {
  EXPECT_EQ(Run("tap QuizPointUI (3)\nexpect-log \"marker 3 tapped\"\n"), 0) << driver->failure();
  EXPECT_EQ(markerTaps->taps, 1);

  // The two tries cannot be carried out and are skipped, so the last line still runs and the count
  // goes from 1 to 2.
  EXPECT_EQ(Run("try tap Far Marker\ntry tap Nobody\ntap QuizPointUI (3)\n"), 0)
      << driver->failure();
  EXPECT_EQ(markerTaps->taps, 2);

  EXPECT_EQ(Run("tap Far Marker\ntap QuizPointUI (3)\n"), 1);
  EXPECT_NE(
      driver->failure().find("script line 1: tap Far Marker: \"Far Marker\" is off the screen"),
      std::string::npos)
      << driver->failure();
  EXPECT_EQ(markerTaps->taps, 2);  // nothing after the failed line ran
}

// All the scripts here together last a few frames, well under the half second after which Reveal
// shows Secret. The "1 hidden" and the later expect-hidden Secret depend on that.
TEST_F(ScriptDriverTest, AFailedExpectationEndsTheScriptWithTheLineAndWhatWasShown) {
  EXPECT_EQ(Run("frames 2\nexpect-text \"Adéu\"\ntap Play\n"), 1);
  EXPECT_EQ(driver->failure(),
            "script line 2: expect-text \"Adéu\": no shown label contains \"Adéu\"; shown labels: "
            "\"Juga\", \"Tancat\", \"Següent\", \"Mòdul 0\", \"Mòdul 1\", \"Mòdul 2\"");
  EXPECT_EQ(plays, 0);

  EXPECT_EQ(Run("expect-shown Secret\n"), 1);
  EXPECT_NE(driver->failure().find("no shown object is named \"Secret\" (1 hidden)"),
            std::string::npos)
      << driver->failure();
  EXPECT_EQ(Run("expect-hidden Play\n"), 1);
  EXPECT_NE(driver->failure().find("\"Play\" is shown"), std::string::npos);
  EXPECT_EQ(Run("expect-log \"never logged\"\n"), 1);
  EXPECT_NE(driver->failure().find("no log line contains \"never logged\""), std::string::npos);

  // Under try, the same lines are skipped; the driver's own lines about them are not the game's.
  EXPECT_EQ(Run("try expect-text \"Adéu\"\ntry expect-log \"Adéu\"\nexpect-hidden Secret\n"), 0);
  EXPECT_EQ(Run("try expect-log \"Adéu\"\nexpect-log \"Adéu\"\n"), 1);
}

TEST_F(ScriptDriverTest, WaitsRunFramesOrGameTimeOrUntilSomethingShows) {
  // The secret shows half a second into the scene.
  ASSERT_EQ(Run("wait-until shown Secret timeout 2\nexpect-shown Secret\nwait-until log "
                "\"revealed\"\nexpect-hidden Nobody\n"),
            0)
      << driver->failure();
  // The engine is new in this test, so its clock started at zero. Two frames of slack allow for
  // rounding and for the frame on which the wait notices the change.
  EXPECT_NEAR(Now(), 0.5, 2 / 60.0);

  // A script starts once the first frame is drawn; at 60 frames a second, half a second is 30.
  Frames();
  ASSERT_EQ(Run("frames 10\n"), 0);
  EXPECT_EQ(Frames(), 1u + 10u);
  ASSERT_EQ(Run("wait 0.5\n"), 0);
  EXPECT_EQ(Frames(), 1u + 30u);
  ASSERT_EQ(Run("wait-until text \"Mòdul 1\"\n"), 0);  // true already: no waiting
  EXPECT_EQ(Frames(), 1u);

  EXPECT_EQ(Run("wait-until text \"Mai\" timeout 0.5\n"), 1);
  // A timeout is measured in game time as well: 0.5 s at 60 frames a second is 30 frames, after
  // the first one.
  EXPECT_EQ(Frames(), 1u + 30u);
  EXPECT_NE(driver->failure().find("timed out after 0.5 s: no shown label contains \"Mai\""),
            std::string::npos)
      << driver->failure();
  EXPECT_EQ(Run("try wait-until shown Nobody timeout 0.1\nexpect-shown Play\n"), 0);
}

// The first line proves that Second is not there before the tap. The button loads it
// asynchronously, so the script has to wait for the scene before checking its label.
TEST_F(ScriptDriverTest, ATapCanLoadAnotherSceneToWaitFor) {
  EXPECT_EQ(Run("try wait-until scene Second timeout 0.2\n"
                "tap Next\n"
                "wait-until scene Second\n"
                "expect-text \"Segona\"\n"
                "expect-hidden Play\n"),
            0)
      << driver->failure();
  EXPECT_EQ(Run("wait-until scene Proves timeout 0.1\n"), 1);
  // Second alone is listed, so loading it took Proves away.
  EXPECT_NE(driver->failure().find("loaded scenes: \"Second\""), std::string::npos)
      << driver->failure();
}

// The finger comes down on the middle card and moves 400 pixels left, which is as far as 1200
// pixels of content can scroll in a list 800 wide. The third card moves from 1040–1440 to 640–1040
// and so can be tapped.
TEST_F(ScriptDriverTest, ADragMovesAScrollListWithoutPressingItsCards) {
  // The list spans x 240 to 1040 on the screen; its content is 1200 pixels wide.
  ASSERT_EQ(Run("drag 900 640 500 640 0.5\n"), 0);
  // The finger was lifted over a card, yet a drag must not count as a press.
  EXPECT_EQ(cardPresses, 0);
  EXPECT_NEAR(list->content->ScreenRect().x, 240 - 400, 0.5);
  ASSERT_EQ(Run("tap-text \"Mòdul 2\"\n"), 0) << driver->failure();
  EXPECT_EQ(cardPresses, 1);
}

// The meter sees the distances in pixels at the moment the fingers come down and at the moment
// they lift.
TEST_F(ScriptDriverTest, APinchPutsTwoFingersDownAndMovesThemTogether) {
  ASSERT_EQ(Run("pinch 640 400 400 100 0.3\n"), 0);
  EXPECT_NEAR(pinch->start, 400, 1e-3);
  EXPECT_NEAR(pinch->end, 100, 1e-3);
}

TEST_F(ScriptDriverTest, AScreenshotIsTheFrameJustDrawn) {
  std::string file = ::testing::TempDir() + "/script-shot.png";
  ASSERT_EQ(Run("tap Play\nscreenshot " + file + "\n"), 0) << driver->failure();
  Picture shot(file);
  ASSERT_TRUE(shot.ok());
  ASSERT_EQ(shot.width(), 1280);
  // The button's centre is at x = 640; 80 pixels to its left the plain button colour shows.
  EXPECT_TRUE(
      Close(shot.At(560, 227), FromColor(Style::primary), 12));  // the button, beside its label

  // A picture that cannot be written fails its line like any other failed command.
  EXPECT_EQ(Run("screenshot /no/such/folder/shot.png\n"), 1);
  EXPECT_NE(driver->failure().find("cannot write /no/such/folder/shot.png"), std::string::npos);
}

TEST_F(ScriptDriverTest, LayoutChecksLookAtWhatEachObjectCoversOnTheScreen) {
  // A wide label whose one word sits in its middle, and a badge inside its rectangle, beside
  // the word.
  GameObject& hud = *FindByName("HUD");
  // The rectangle reaches 800 units to each side of the middle, so the badge at x = 600 lies
  // inside it but clear of the word.
  Text& wide = WidgetFactory::MakeText(hud, "Wide", "Hola", 60);
  wide.rectTransform()
      .SetAnchor({0.5f, 0.5f})
      .SetSizeDelta({1600, 100})
      .SetAnchoredPosition({0, 400});
  Image& badge = WidgetFactory::MakeImage(hud, "Badge", Sprite(), {80, 80});
  badge.rectTransform().SetAnchoredPosition({600, 400});

  EXPECT_EQ(Run("frames 1\n"
                "expect-on-screen Play\n"
                "expect-on-screen Loc*\n"
                "expect-apart Play / Locked\n"
                "# a button's own label is part of it\n"
                "expect-apart Play / Text\n"
                "expect-apart Badge / Wide\n"),
            0)
      << driver->failure();

  // At x = 40 the 80-unit badge covers 0 to 80 and so touches the word in the middle. Locked moves
  // to 50 units below the centre of Play, close enough to overlap it.
  badge.rectTransform().SetAnchoredPosition({40, 400});
  locked->rectTransform().SetAnchoredPosition({0, 150});
  EXPECT_EQ(Run("frames 1\nexpect-apart Badge / Wide\n"), 1);
  EXPECT_NE(driver->failure().find("\"Badge\" at "), std::string::npos) << driver->failure();
  EXPECT_NE(driver->failure().find(" overlaps \"Wide\" at "), std::string::npos);
  EXPECT_EQ(Run("expect-apart Pl* / Locked\n"), 1);
  // A name that matches nothing fails the check, so a misspelt name cannot pass as being apart.
  EXPECT_EQ(Run("expect-apart Play / Nobody\n"), 1);
  EXPECT_NE(driver->failure().find("no shown object is named \"Nobody\""), std::string::npos);

  // The third card of the list lies beyond the screen's right side; the far marker too.
  EXPECT_EQ(Run("expect-on-screen Card\n"), 1);
  // The first two cards cover x 240 to 1040 and are on the screen; the third, up to 1440, is
  // enough to fail the shared name.
  EXPECT_NE(driver->failure().find("\"Card\" covers "), std::string::npos) << driver->failure();
  EXPECT_NE(driver->failure().find("beyond the screen of (1280, 720)"), std::string::npos);
  EXPECT_EQ(Run("expect-on-screen Far Marker\n"), 1);
  EXPECT_EQ(Run("expect-on-screen QuizPointUI (3)\n"), 0) << driver->failure();
}

// The line after quit does not run, and leaving it unplayed is not a failure.
TEST_F(ScriptDriverTest, QuitEndsTheScriptAndAsksTheProgramToQuit) {
  EXPECT_EQ(Run("quit\ntap Play\n"), 0);
  EXPECT_TRUE(engine->application().quitRequested());
  EXPECT_EQ(plays, 0);
}

TEST_F(ScriptDriverTest, AProgramThatEndsBeforeTheScriptFails) {
  EXPECT_EQ(Run("frames 5\nwait 10\n", 20), 1);
  EXPECT_EQ(driver->failure(), "script line 2: the game ended before the script did");
}

}  // namespace
}  // namespace camins::test
