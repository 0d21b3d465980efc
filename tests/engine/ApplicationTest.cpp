// The quit notification, web addresses, and packaged resources.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/base/GameError.h"
#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/files/Files.h"

namespace camins {
namespace {

// Listeners run in the order they were added, so the throwing one comes first. The second is
// reached only if NotifyQuitting catches the exception, logs its text and goes on.
TEST(Application, QuitReachesEveryListenerOnceEvenWhenOneFails) {
  Application app;
  int heard = 0;
  app.OnQuitting([&] { throw GameError("listener broke"); });
  app.OnQuitting([&] { ++heard; });
  LogCapture log;
  app.NotifyQuitting();
  // A repeated notification must do nothing: heard stays at 1 and the log keeps one entry instead
  // of two.
  app.NotifyQuitting();
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(log.Errors(), std::vector<std::string>{"listener broke"});
}

TEST(Application, OnlyWebAddressesAreHandedToTheSystem) {
  Application app;
  std::vector<std::string> opened;
  app.SetUrlOpener([&](const std::string& u) {
    opened.push_back(u);
    return true;
  });
  LogCapture log;
  EXPECT_TRUE(app.OpenURL("https://example.org/camins"));
  EXPECT_FALSE(app.OpenURL("file:///etc/passwd"));
  EXPECT_FALSE(app.OpenURL("-n; rm -rf /"));
  // This address and the next begin with an accepted scheme, so a check of the prefix alone would
  // let them through. The raw space here and the line break there are what rule them out; the
  // accepted query further down writes its space as %20.
  EXPECT_FALSE(app.OpenURL("https://example.org/ --new-window file:///etc"));
  EXPECT_FALSE(app.OpenURL("http://example.org/\n--help"));
  EXPECT_TRUE(app.OpenURL("http://example.org/?q=a%20b"));
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/camins",
                                              "http://example.org/?q=a%20b"}));
  EXPECT_EQ(log.Errors().size(), 4u);
}

TEST(Resources, TextsByNameStayInsideTheResourcesFolder) {
  Engine engine;
  std::string dir = testing::TempDir() + "camins-assets";
  std::filesystem::create_directories(dir + "/resources");
  {
    // Each stream is a temporary that closes at the end of its statement, so the contents are on
    // disk before LoadText reads them.
    std::ofstream(dir + "/resources/quizes.json") << "{\"quizes\":[]}";
    std::ofstream(dir + "/secret.txt") << "no";
  }
  engine.paths().assetsDir = dir;
  EXPECT_EQ(Resources::LoadText("quizes"), std::optional<std::string>("{\"quizes\":[]}"));
  EXPECT_EQ(Resources::LoadText("quizes.json"), std::optional<std::string>("{\"quizes\":[]}"));
  EXPECT_EQ(Resources::LoadText("../secret"), std::nullopt);
  EXPECT_EQ(Resources::LoadText("missing"), std::nullopt);
}

}  // namespace
}  // namespace camins
