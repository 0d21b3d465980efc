// camins-tool serve, running for real, against clients that try to exhaust it: thousands of idle
// and trickling connections, answers many times the file, and readers that stall a huge file.
// Loopback only; every attack is bounded in sockets and time.
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "tools/RawHttpClient.h"
#include "support/Fixtures.h"

namespace camins {
namespace {

using namespace std::chrono_literals;
using test::RawHttpClient;
using test::RunningTool;
using test::TempDir;

std::string QuizFile() {
  std::ifstream in(CAMINS_ASSETS_DIR "/content/cicle-inicial/quizes.txt", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

int PortOf(const RunningTool& serve) {
  const std::string& line = serve.FirstLine();
  std::size_t colon = line.substr(0, line.find("/ (")).rfind(':');
  return colon == std::string::npos ? 0 : std::atoi(line.c_str() + colon + 1);
}

// The resident memory of a process, in MB.
long ResidentMb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6) / 1024;
  return -1;
}

std::size_t OpenDescriptors(pid_t pid) {
  std::error_code ec;
  std::filesystem::directory_iterator fds("/proc/" + std::to_string(pid) + "/fd", ec);
  return static_cast<std::size_t>(std::distance(fds, {}));
}

TEST(ServeCommandHostileClients, AQuizIsServedWhile1000IdleAnd100TricklingConnectionsAreOpen) {
  if (!test::AllowOpenFiles(1400)) GTEST_SKIP() << "this system allows too few open files";
  TempDir root;
  std::string quiz = QuizFile();
  ASSERT_GT(quiz.size(), 50000u);
  root.Write("cicle-inicial/quizes.txt", quiz);
  RunningTool serve({"serve", root.Path().string(), "--port", "0"});
  int port = PortOf(serve);
  ASSERT_GT(port, 0) << serve.FirstLine();

  // From 100 addresses (127.0.0.2 and up), 11 each: under the limit for one client.
  std::vector<RawHttpClient> attack;
  for (int i = 0; i < 1100; ++i) {
    std::string from = "127.0.0." + std::to_string(2 + i % 100);
    attack.emplace_back(port, from.c_str());
    ASSERT_TRUE(attack.back().Connected()) << i;
    if (i >= 1000) attack.back().Send("GET /cicle-inicial/quizes.txt HTTP/1.1\r\nHost: x\r\nX-");
  }
  for (int i = 1000; i < 1100; ++i) attack[i].Send("a");
  // The server has taken them all in: a socket each, none refused.
  auto start = std::chrono::steady_clock::now();
  while (OpenDescriptors(serve.Pid()) < 1100 && std::chrono::steady_clock::now() - start < 5s)
    std::this_thread::sleep_for(10ms);
  EXPECT_GE(OpenDescriptors(serve.Pid()), 1100u);

  httplib::Client pupil("127.0.0.1", port);
  pupil.set_connection_timeout(5s);
  pupil.set_read_timeout(5s);
  httplib::Result r = pupil.Get("/cicle-inicial/quizes.txt");
  ASSERT_TRUE(r) << "no answer within 5 s";
  EXPECT_EQ(r->status, 200);
  EXPECT_EQ(r->body, quiz);
  int open = 0;
  for (RawHttpClient& c : attack) open += c.ServerHungUp() ? 0 : 1;
  EXPECT_EQ(open, 1100) << "the attack was over before the pupil's request";
}

TEST(ServeCommandHostileClients, NoRequestCostsMoreThanTheFileItAsksFor) {
  TempDir root;
  std::string quiz = QuizFile();
  root.Write("quizes.txt", quiz);
  // A film left in the folder: 1 GiB of nothing on the disk (a sparse file).
  { std::ofstream(root.File("film.mp4")); }
  std::filesystem::resize_file(root.File("film.mp4"), 1ull << 30);
  RunningTool serve({"serve", root.Path().string(), "--port", "0"});
  int port = PortOf(serve);
  ASSERT_GT(port, 0) << serve.FirstLine();
  long before = ResidentMb(serve.Pid());

  // Four readers of the film take a little each and stop reading.
  std::vector<RawHttpClient> readers;
  for (int i = 0; i < 4; ++i) {
    readers.emplace_back(port);
    readers.back().Send("GET /film.mp4 HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_GT(readers.back().ReadSome(1 << 20, 2s), 0u);
  }

  std::string ranges = "bytes=0-";
  for (int i = 0; i < 2700; ++i) ranges += ",0-";
  struct Case {
    const char* what;
    std::string request;
    std::string status;
    std::size_t mostBytes;
  } cases[] = {
      {"2,700 ranges of the whole file",
       "GET /quizes.txt HTTP/1.1\r\nHost: x\r\nConnection: close\r\nRange: " + ranges + "\r\n\r\n",
       "HTTP/1.1 200 OK", quiz.size() + 1024},
      {"the same against the film",
       "HEAD /film.mp4 HTTP/1.1\r\nHost: x\r\nConnection: close\r\nRange: " + ranges + "\r\n\r\n",
       "HTTP/1.1 200 OK", 1024},
      {"a header of 1 MB",
       "GET /quizes.txt HTTP/1.1\r\nHost: x\r\nX-Big: " + std::string(1 << 20, 'a') + "\r\n\r\n",
       "HTTP/1.1 431 Request Header Fields Too Large", 1024},
      {"a 1 GiB body, never sent",
       "POST /quizes.txt HTTP/1.1\r\nHost: x\r\nContent-Length: 1073741824\r\n\r\n",
       "HTTP/1.1 405 Method Not Allowed", 1024},
      {"a PUT of a new file", "PUT /new.txt HTTP/1.1\r\nHost: x\r\nContent-Length: 3\r\n\r\nabc",
       "HTTP/1.1 405 Method Not Allowed", 1024},
  };
  for (const Case& c : cases) {
    RawHttpClient client(port);
    client.Send(c.request);
    std::string answer = client.ReadUntilClosed(5s);
    EXPECT_EQ(answer.substr(0, answer.find("\r\n")), c.status) << c.what;
    EXPECT_LE(answer.size(), c.mostBytes) << c.what;
  }
  EXPECT_FALSE(std::filesystem::exists(root.File("new.txt")));
  // The film is sent from the disk as it is read, never held in memory.
  EXPECT_LT(ResidentMb(serve.Pid()) - before, 64) << "before: " << before << " MB";
  httplib::Client pupil("127.0.0.1", port);
  httplib::Result r = pupil.Get("/quizes.txt");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->body, quiz);
}

}  // namespace
}  // namespace camins
