// The content server failing in the middle of a module's download, against a real server on
// 127.0.0.1: the game goes on with the packaged default content and logs one line per failure.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/http/HttpClient.h"
#include "state/GameMaster.h"
#include "state/Settings.h"
#include "support/Fixtures.h"
#include "support/HttpTestServer.h"

namespace camins {
namespace {

using namespace std::chrono_literals;

class ContentServerFaultTest : public testing::Test {
 protected:
  ContentServerFaultTest() : body(test::ReadFixtureText("content/server-22.txt")) {
    engine.paths().dataDir = dir.Path();
    engine.http().Options().stallTimeout = 400ms;
    engine.http().Options().totalTimeout = 3000ms;
    // Headers promise the whole body; half of it comes, then the connection is dropped.
    server.server.Get("/fails", [](const httplib::Request&, httplib::Response& r) {
      r.status = 500;
      r.set_content("oops", "text/plain");
    });
    server.server.Get("/goes-away", [this](const httplib::Request&, httplib::Response& r) {
      r.set_content_provider(body.size(), "text/plain",
                             [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                               if (offset > 0) return false;
                               sink.write(body.data(), body.size() / 2);
                               return true;
                             });
    });
    // A first part, then silence for longer than the client waits.
    server.server.Get("/stalls", [this](const httplib::Request&, httplib::Response& r) {
      r.set_chunked_content_provider("text/plain", [this](std::size_t, httplib::DataSink& sink) {
        sink.write(body.data(), 1024);
        for (int i = 0; i < 500 && !released; ++i) std::this_thread::sleep_for(10ms);
        return false;
      });
    });
    // The whole body, a little at a time, never silent for long (not a text type, which the
    // server would compress and hold back until the end).
    server.server.Get("/slow", [this](const httplib::Request&, httplib::Response& r) {
      r.set_chunked_content_provider(
          "application/octet-stream", [this](std::size_t offset, httplib::DataSink& sink) {
            if (offset >= body.size()) {
              sink.done();
              return true;
            }
            std::this_thread::sleep_for(20ms);
            sink.write(body.data() + offset, std::min<std::size_t>(512, body.size() - offset));
            return true;
          });
    });
    // A byte at a time, each soon after the last: never silent, never done.
    server.server.Get("/trickles", [this](const httplib::Request&, httplib::Response& r) {
      r.set_chunked_content_provider("application/octet-stream",
                                     [this](std::size_t offset, httplib::DataSink& sink) {
                                       if (released || offset >= body.size()) return false;
                                       std::this_thread::sleep_for(20ms);
                                       sink.write(body.data() + offset, 1);
                                       return true;
                                     });
    });
    // A whole, well-formed answer whose text stops half way.
    server.server.Get("/cut-off", [this](const httplib::Request&, httplib::Response& r) {
      r.set_content(body.substr(0, body.size() / 2), "text/plain");
    });
    GameObject& go = Instantiate(
        [this](GameObject& o) {
          o.AddComponent<Settings>();
          auto& master = o.AddComponent<GameMaster>();
          master.allModules.resize(1);
          master.allModules[0].name = "Cicle inicial";
          master.defaultJsonDataPath = "defaultQuizes";
          master.contentBaseUrl = server.Url("/");
        },
        nullptr, "GameMaster");
    gm = go.GetComponent<GameMaster>();
  }
  ~ContentServerFaultTest() override { released = true; }

  // Starts the module's download from `path` and runs frames until its content is there.
  void Load(const std::string& path) {
    gm->allModules[0].urlJson = path;
    gm->LoadJsonData(0);
    for (int i = 0; i < 5000 && !gm->QuizPointsLoaded(0); ++i) {
      engine.Frame(0.01f);
      std::this_thread::sleep_for(1ms);
    }
  }

  const std::string body;
  std::atomic<bool> released{false};
  test::TempDir dir;
  test::HttpTestServer server;
  Engine engine;
  GameMaster* gm = nullptr;
};

TEST_F(ContentServerFaultTest, EachFailureMidDownloadPlaysTheDefaultWithOneLogLine) {
  const Quizes fallback = gm->GetDefaultJsonData();
  ASSERT_GE(fallback.quizes.size(), 22u);
  struct Case {
    std::string path;
    std::string why;  // after the module and the address; empty where libcurl words it
  };
  const std::string url = server.Url("/");
  const Case cases[] = {
      {"fails", " cannot be had: HTTP/1.1 500 Internal Server Error"},
      {"goes-away", " cannot be had: "},
      {"stalls", " cannot be had: No data received for 0.4 s from " + url + "stalls"},
      {"trickles", " cannot be had: Not done within 3 s: " + url + "trickles"},
      {"cut-off", " does not fit the server layout: "},
  };
  for (const Case& c : cases) {
    LogCapture log;
    Load(c.path);
    ASSERT_TRUE(gm->QuizPointsLoaded(0)) << c.path;
    EXPECT_EQ(gm->GetQuizPoints(0)->quizes, fallback.quizes) << c.path;
    ASSERT_EQ(log.Errors().size(), 1u) << c.path;
    const std::string start = "Module 0 (Cicle inicial): the content from " + url + c.path + c.why;
    EXPECT_EQ(log.Errors()[0].rfind(start, 0), 0u) << log.Errors()[0];
    EXPECT_NE(log.Errors()[0].find("; the packaged default is used"), std::string::npos);
  }
}

TEST_F(ContentServerFaultTest, ASlowButSteadyServerIsWaitedFor) {
  LogCapture log;
  Load("slow");
  ASSERT_TRUE(gm->QuizPointsLoaded(0));
  EXPECT_TRUE(log.Errors().empty());
  const Quizes& loaded = *gm->GetQuizPoints(0);
  ASSERT_EQ(loaded.quizes.size(), 22u);
  EXPECT_NE(loaded.quizes, gm->GetDefaultJsonData().quizes);
}

}  // namespace
}  // namespace camins
