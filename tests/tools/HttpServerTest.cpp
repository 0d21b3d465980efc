// The classroom server's HTTP layer in-process, with small limits: what a request may cost, when a
// connection is cut off, and how many one client may hold.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "tools/LocalHttpServer.h"
#include "tools/RawHttpClient.h"

namespace camins {
namespace {

using namespace std::chrono_literals;
using test::RawHttpClient;

http::HttpLimits SmallLimits() {
  http::HttpLimits limits;
  limits.maxConnections = 12;
  limits.maxPerClient = 4;
  limits.connectionMemory = 8 * 1024;
  limits.maxHeaders = 20;
  limits.requestDeadline = 600ms;
  limits.inactivity = 1s;
  return limits;
}

// A read-only route under /files/ and an upload route that takes bodies of up to 1 KB.
class HttpServerTest : public testing::Test {
 protected:
  HttpServerTest() : local(SmallLimits()) {
    local.server.Handle("GET", "/files/", [](const http::HttpRequest& r) {
      // More than any socket buffers hold, all of it sent at once.
      if (r.path == "/files/big") return http::HttpResponse::Text(200, std::string(64 << 20, 'x'));
      return http::HttpResponse::Text(200, "file " + r.path);
    });
    local.server.Handle(
        "POST", "/upload",
        [](const http::HttpRequest& r) {
          return http::HttpResponse::Text(200, "took " + std::to_string(r.body.size()));
        },
        1024);
    EXPECT_TRUE(local.Start());
  }

  // The answer to one request on a connection of its own, up to the server's hang-up.
  std::string Ask(const std::string& request, const char* from = "127.0.0.1") {
    RawHttpClient client(local.Port(), from);
    EXPECT_TRUE(client.Connected());
    client.Send(request);
    return client.ReadUntilClosed(3s);
  }

  test::LocalHttpServer local;
};

std::string StatusLine(const std::string& answer) {
  return answer.substr(0, answer.find("\r\n"));
}

TEST_F(HttpServerTest, RefusesWhatWouldCostTooMuchBeforeReadingIt) {
  std::string manyHeaders;
  for (int i = 0; i < 30; ++i) manyHeaders += "X-" + std::to_string(i) + ": 1\r\n";
  struct Case {
    const char* what;
    std::string request;
    std::string status;
  } cases[] = {
      {"an ordinary request", "GET /files/a.txt HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n",
       "HTTP/1.1 200 OK"},
      {"a header of 40 KB",
       "GET /files/a HTTP/1.1\r\nX-Big: " + std::string(40000, 'a') + "\r\n\r\n",
       "HTTP/1.1 431 Request Header Fields Too Large"},
      {"30 header lines",
       "GET /files/a HTTP/1.1\r\nHost: x\r\nConnection: close\r\n" + manyHeaders + "\r\n",
       "HTTP/1.1 431 Request Header Fields Too Large"},
      // The body is never sent: the answer must come without waiting for it.
      {"a 1 GiB body to a read-only path",
       "POST /files/a HTTP/1.1\r\nHost: x\r\nContent-Length: 1073741824\r\n\r\n",
       "HTTP/1.1 405 Method Not Allowed"},
      {"a body over the route's cap",
       "POST /upload HTTP/1.1\r\nHost: x\r\nContent-Length: 2048\r\n\r\n",
       "HTTP/1.1 413 Content Too Large"},
      {"a chunked body to a read-only path",
       "POST /files/a HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n",
       "HTTP/1.1 405 Method Not Allowed"},
      {"a body with a GET", "GET /files/a HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\n\r\n",
       "HTTP/1.1 413 Content Too Large"},
      {"a body within the cap",
       "POST /upload HTTP/1.1\r\nHost: x\r\nContent-Length: 10\r\nConnection: "
       "close\r\n\r\n0123456789",
       "HTTP/1.1 200 OK"},
      {"a broken %-escape", "GET /files/%zz HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n",
       "HTTP/1.1 400 Bad Request"},
      {"a path no route takes", "GET /other HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n",
       "HTTP/1.1 404 Not Found"},
  };
  for (const Case& c : cases) {
    std::string answer = Ask(c.request);
    EXPECT_EQ(StatusLine(answer), c.status) << c.what << "\n" << answer.substr(0, 300);
  }
  EXPECT_NE(Ask(cases[3].request).find("\r\nAllow: GET\r\n"), std::string::npos);
  EXPECT_NE(Ask(cases[7].request).find("took 10"), std::string::npos);
  EXPECT_NE(Ask("GET /files/a%00.png HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n")
                .find(std::string("file /files/a\0.png", 18)),
            std::string::npos)
      << "a %00 stays in the path for the handler to refuse";

  // A chunked body past the cap is cut off where it passes it.
  RawHttpClient chunked(local.Port());
  chunked.Send("POST /upload HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n");
  for (int i = 0; i < 8; ++i) chunked.Send("100\r\n" + std::string(256, 'b') + "\r\n");
  chunked.Send("0\r\n\r\n");
  EXPECT_EQ(chunked.ReadUntilClosed(3s).find("took"), std::string::npos);
  EXPECT_TRUE(chunked.ServerHungUp());
}

TEST_F(HttpServerTest, CutsOffIdleTricklingAndStalledConnections) {
  RawHttpClient idle(local.Port());
  RawHttpClient kept(local.Port());  // one answer, then nothing more
  kept.Send("GET /files/a HTTP/1.1\r\nHost: x\r\n\r\n");
  EXPECT_EQ(StatusLine(kept.ReadUntilClosed(300ms)), "HTTP/1.1 200 OK");
  // A header byte every 50 ms: never silent, never done.
  RawHttpClient trickling(local.Port());
  trickling.Send("GET /files/a HTTP/1.1\r\nHost: x\r\nX-Slow: ");
  auto start = std::chrono::steady_clock::now();
  bool cut = false;
  while (!cut && std::chrono::steady_clock::now() - start < 3s) {
    cut = !trickling.Send("a") || trickling.ServerHungUp();
    std::this_thread::sleep_for(50ms);
  }
  EXPECT_TRUE(cut) << "a trickling request is never cut off";
  EXPECT_GE(std::chrono::steady_clock::now() - start, 500ms) << "cut off before its deadline";
  EXPECT_NE(idle.TimeToHangUp(2s).count(), -1) << "an idle connection is kept";
  EXPECT_NE(kept.TimeToHangUp(2s).count(), -1) << "a connection idle after an answer is kept";

  // A client that asks for a long answer and stops reading it: cut off after the inactivity.
  RawHttpClient stalled(local.Port());
  stalled.Send("GET /files/big HTTP/1.1\r\nHost: x\r\n\r\n");
  EXPECT_GT(stalled.ReadSome(65536, 1s), 0u);
  start = std::chrono::steady_clock::now();
  while (local.server.OpenConnections() > 0 && std::chrono::steady_clock::now() - start < 5s)
    std::this_thread::sleep_for(20ms);
  EXPECT_EQ(local.server.OpenConnections(), 0u) << "a client that stopped reading is kept";
}

TEST_F(HttpServerTest, LimitsConnectionsPerClientAndInTotal) {
  std::vector<RawHttpClient> held;
  for (int i = 0; i < 4; ++i) held.emplace_back(local.Port(), "127.0.0.2");
  std::this_thread::sleep_for(100ms);
  for (RawHttpClient& c : held) EXPECT_FALSE(c.ServerHungUp());
  RawHttpClient fifth(local.Port(), "127.0.0.2");
  EXPECT_NE(fifth.TimeToHangUp(1s).count(), -1) << "a fifth connection from one client is held";
  EXPECT_EQ(
      StatusLine(Ask("GET /files/a HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", "127.0.0.3")),
      "HTTP/1.1 200 OK")
      << "another client is not locked out";

  // 12 in all: 4 + 4 + 4 from three clients, then nobody else.
  for (const char* from : {"127.0.0.4", "127.0.0.5"})
    for (int i = 0; i < 4; ++i) held.emplace_back(local.Port(), from);
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(local.server.OpenConnections(), 12u);
  // Past the total a connection waits unanswered until one of the others ends.
  RawHttpClient over(local.Port(), "127.0.0.6");
  over.Send("GET /files/a HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
  EXPECT_EQ(over.ReadUntilClosed(300ms), "") << "a connection past the total is served";
  held.pop_back();
  EXPECT_EQ(StatusLine(over.ReadUntilClosed(2s)), "HTTP/1.1 200 OK");
}

}  // namespace
}  // namespace camins
