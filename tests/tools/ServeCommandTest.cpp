// camins-tool serve, running for real: files under its folder with their content types, and 404
// for everything else, escapes by "..", encodings and symbolic links included.
#include <gtest/gtest.h>
#include <httplib.h>

#include "support/Fixtures.h"

namespace camins {
namespace {

using test::RunningTool;
using test::RunTool;
using test::TempDir;

int PortOf(const std::string& firstLine) {
  std::size_t colon = firstLine.rfind(':');
  return colon == std::string::npos ? 0 : std::atoi(firstLine.c_str() + colon + 1);
}

TEST(ServeCommand, ServesTheFolderReadOnly) {
  TempDir outside;
  outside.Write("secret.json", "{\"secret\": true}");
  TempDir root;
  root.Write("content/cicle-inicial.json", "[[{\"theme\": 0}]]");
  root.Write("img/sol.png", std::string("\x89PNG\r\n\x1a\n\0\0", 10));
  root.Write("so/gat.MP3", "ID3");
  root.Write("notes", "plain");
  root.Write(".hidden/key.json", "{}");
  std::filesystem::create_symlink(outside.File("secret.json"), root.File("content/fora.json"));
  std::filesystem::create_symlink(outside.Path(), root.File("fora"));

  RunningTool serve({"serve", root.Path().string(), "--port", "0"});
  std::string canonical = std::filesystem::canonical(root.Path()).string();
  ASSERT_EQ(serve.FirstLine().rfind("Serving " + canonical + " at http://127.0.0.1:", 0), 0u)
      << serve.FirstLine();
  int port = PortOf(serve.FirstLine().substr(0, serve.FirstLine().find("/ (")));
  ASSERT_GT(port, 0);

  httplib::Client client("127.0.0.1", port);
  struct Case {
    std::string path;
    int status;
    std::string type;
    std::string body;
  } cases[] = {
      {"/content/cicle-inicial.json", 200, "application/json; charset=utf-8", "[[{\"theme\": 0}]]"},
      {"/img/sol.png", 200, "image/png", std::string("\x89PNG\r\n\x1a\n\0\0", 10)},
      {"/so/gat.MP3", 200, "audio/mpeg", "ID3"},
      {"/notes", 200, "application/octet-stream", "plain"},
      {"/content/cicle-inicial.json?v=2", 200, "application/json; charset=utf-8",
       "[[{\"theme\": 0}]]"},
      {"/missing.json", 404, "", ""},
      {"/content", 404, "", ""},
      {"/content/", 404, "", ""},
      {"/", 404, "", ""},
      {"/../secret.json", 404, "", ""},
      {"/content/../../secret.json", 404, "", ""},
      {"/%2e%2e/secret.json", 404, "", ""},
      {"/content/..%2f..%2fsecret.json", 404, "", ""},
      {"/content/fora.json", 404, "", ""},
      {"/fora/secret.json", 404, "", ""},
      {"/.hidden/key.json", 404, "", ""},
      {"/content/cicle-inicial.json%00.png", 404, "", ""},
      {"//etc/hostname", 404, "", ""},
  };
  for (const Case& c : cases) {
    httplib::Result r = client.Get(c.path.c_str());
    ASSERT_TRUE(r) << c.path;
    EXPECT_EQ(r->status, c.status) << c.path;
    if (c.status != 200) continue;
    EXPECT_EQ(r->get_header_value("Content-Type"), c.type) << c.path;
    EXPECT_EQ(r->body, c.body) << c.path;
    EXPECT_EQ(r->get_header_value("Access-Control-Allow-Origin"), "*");
  }
  httplib::Result head = client.Head("/img/sol.png");
  ASSERT_TRUE(head);
  EXPECT_EQ(head->status, 200);
  httplib::Result post = client.Post("/content/cicle-inicial.json", "[]", "application/json");
  ASSERT_TRUE(post);
  EXPECT_NE(post->status, 200);
  httplib::Result put = client.Put("/content/new.json", "[]", "application/json");
  ASSERT_TRUE(put);
  EXPECT_NE(put->status, 200);
  EXPECT_FALSE(std::filesystem::exists(root.File("content/new.json")));
  EXPECT_EQ(root.Read("content/cicle-inicial.json"), "[[{\"theme\": 0}]]");
}

TEST(ServeCommand, ServesTheWebBuildBesideTheContent) {
  TempDir web;
  web.Write("camins.html", "<!doctype html>");
  web.Write("camins.wasm", std::string("\0asm", 4));
  web.Write("camins.wasm.gz", "gzipped wasm");
  web.Write("camins.data", "packed");
  web.Write("camins.data.gz", "stale gzip");
  std::filesystem::last_write_time(
      web.File("camins.data.gz"),
      std::filesystem::last_write_time(web.File("camins.data")) - std::chrono::hours(1));
  TempDir root;
  root.Write("cicle-inicial/quizes.txt", "[[]]");
  root.Write("camins.html", "content's own page, hidden by the game's");

  RunningTool serve({"serve", root.Path().string(), "--web", web.Path().string(), "--port", "0"});
  int port = PortOf(serve.FirstLine().substr(0, serve.FirstLine().find("/ (")));
  ASSERT_GT(port, 0) << serve.FirstLine();
  httplib::Client client("127.0.0.1", port);
  client.set_decompress(false);
  struct Case {
    std::string path;
    std::string acceptEncoding;
    std::string type;
    std::string encoding;
    std::string body;
  } cases[] = {
      {"/", "", "text/html; charset=utf-8", "", "<!doctype html>"},
      {"/camins.html", "", "text/html; charset=utf-8", "", "<!doctype html>"},
      {"/camins.wasm", "", "application/wasm", "", std::string("\0asm", 4)},
      {"/camins.wasm", "gzip, deflate, br", "application/wasm", "gzip", "gzipped wasm"},
      {"/camins.wasm", "br;q=1.0, gzip;q=0", "application/wasm", "", std::string("\0asm", 4)},
      {"/camins.data", "gzip", "application/octet-stream", "", "packed"},
      {"/cicle-inicial/quizes.txt", "", "text/plain; charset=utf-8", "", "[[]]"},
  };
  for (const Case& c : cases) {
    httplib::Headers headers;
    if (!c.acceptEncoding.empty()) headers.emplace("Accept-Encoding", c.acceptEncoding);
    httplib::Result r = client.Get(c.path.c_str(), headers);
    ASSERT_TRUE(r) << c.path;
    EXPECT_EQ(r->status, 200) << c.path;
    EXPECT_EQ(r->get_header_value("Content-Type"), c.type) << c.path;
    EXPECT_EQ(r->get_header_value("Content-Encoding"), c.encoding)
        << c.path << " " << c.acceptEncoding;
    EXPECT_EQ(r->body, c.body) << c.path << " " << c.acceptEncoding;
  }
  httplib::Result gz = client.Get("/camins.wasm.gz");
  ASSERT_TRUE(gz);
  EXPECT_EQ(gz->status, 200) << "the gzipped copy is a file of the build like any other";

  TempDir empty;
  test::ProgramResult r = RunTool({"serve", root.Path().string(), "--web", empty.Path().string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("holds no web build"), std::string::npos) << r.err;
}

TEST(ServeCommand, DefaultsToLoopbackAndTheGamesPort) {
  TempDir root;
  RunningTool serve({"serve", root.Path().string()});
  // The port may already be taken on a developer's machine; then the tool says so and exits 1.
  if (serve.FirstLine().empty()) {
    EXPECT_EQ(serve.Wait(), 1);
    GTEST_SKIP() << "port 8765 is in use";
  }
  EXPECT_NE(serve.FirstLine().find(" at http://127.0.0.1:8765/ "), std::string::npos)
      << serve.FirstLine();
}

TEST(ServeCommand, BadArgumentsAreRefused) {
  TempDir root;
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string error;
  } cases[] = {
      {{"serve", root.File("missing")}, 1, "is not a folder"},
      {{"serve", root.Path().string(), "--port", "http"}, 2, "--port wants a number"},
      {{"serve", root.Path().string(), "--port", "70000"}, 2, "--port wants a number"},
      {{"serve", root.Path().string(), "--port"}, 2, "usage: camins-tool serve"},
      {{"serve", root.Path().string(), "--bind", "300.1.1.1", "--port", "0"},
       1,
       "cannot listen on 300.1.1.1"},
      {{"serve"}, 2, "usage: camins-tool serve"},
  };
  for (const Case& c : cases) {
    test::ProgramResult r = RunTool(c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace camins
