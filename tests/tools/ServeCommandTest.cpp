// camins-tool serve, running for real: files under its folder with their content types, and 404
// for everything else, escapes by "..", encodings and symbolic links included.
#include <gtest/gtest.h>
#include <httplib.h>

#include <set>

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

// Sets up two separate folders, one served and one outside it, so that a 200 for anything of the
// outside one would prove an escape. The reads come first and the write attempts last, followed by
// a look at the disk.
TEST(ServeCommand, ServesTheFolderReadOnly) {
  TempDir outside;
  outside.Write("secret.json", "{\"secret\": true}");
  TempDir root;
  root.Write("content/cicle-inicial.json", "[[{\"theme\": 0}]]");
  // The length is given because the bytes end in two NULs; built from the bare literal, the string
  // would stop at the first and hold 8 bytes instead of 10.
  root.Write("img/sol.png", std::string("\x89PNG\r\n\x1a\n\0\0", 10));
  // The upper-case extension must still yield audio/mpeg, so the type lookup has to ignore case.
  root.Write("so/gat.MP3", "ID3");
  root.Write("notes", "plain");
  root.Write(".hidden/key.json", "{}");
  // Both links have real targets, one a file and one a folder, so their 404s below cannot come
  // from a dangling link.
  std::filesystem::create_symlink(outside.File("secret.json"), root.File("content/fora.json"));
  std::filesystem::create_symlink(outside.Path(), root.File("fora"));

  // Port 0 lets the system pick a free port, so runs side by side do not collide; the real number
  // has to be read back from the first line.
  RunningTool serve({"serve", root.Path().string(), "--port", "0"});
  // The tool prints the resolved path, which differs from root.Path() where the temporary folder
  // is itself reached through a link.
  std::string canonical = std::filesystem::canonical(root.Path()).string();
  ASSERT_EQ(serve.FirstLine().rfind("Serving " + canonical + " at http://127.0.0.1:", 0), 0u)
      << serve.FirstLine();
  int port = PortOf(serve.FirstLine().substr(0, serve.FirstLine().find("/ (")));
  ASSERT_GT(port, 0);

  httplib::Client client("127.0.0.1", port);
  // The type and body are compared only for a 200, so the 404 rows leave them empty. The row with
  // "?v=2" shows that a query plays no part in finding the file.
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
    // A Result holds no response when the exchange itself fails, so it must be tested before r->
    // is used.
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
  // POST aims at a file that exists and PUT at one that does not. Any status but 200 will do here;
  // what counts is that afterwards the first is unchanged and the second was not created.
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
  // The .gz files hold plain words rather than real gzip data, so the body alone tells which copy
  // was sent.
  web.Write("camins.wasm.gz", "gzipped wasm");
  web.Write("camins.data", "packed");
  web.Write("camins.data.gz", "stale gzip");
  // Dates the compressed copy one hour before its source. Setting the time outright keeps the
  // order certain, where two quick writes could end up with the same timestamp.
  std::filesystem::last_write_time(
      web.File("camins.data.gz"),
      std::filesystem::last_write_time(web.File("camins.data")) - std::chrono::hours(1));
  TempDir root;
  root.Write("cicle-inicial/quizes.txt", "[[]]");
  // The same name exists in both folders; the expected body shows that the web build is looked up
  // before the content.
  root.Write("camins.html", "content's own page, hidden by the game's");

  RunningTool serve({"serve", root.Path().string(), "--web", web.Path().string(), "--port", "0"});
  int port = PortOf(serve.FirstLine().substr(0, serve.FirstLine().find("/ (")));
  ASSERT_GT(port, 0) << serve.FirstLine();
  httplib::Client client("127.0.0.1", port);
  // Without this the client would try to unpack "gzipped wasm", which is no gzip stream, and the
  // test could not see the bytes as sent.
  client.set_decompress(false);
  // Picks between the two copies by what the client accepts: "gzip;q=0" names gzip but refuses it,
  // so the plain file comes back. For camins.data gzip is accepted, yet the plain "packed" is
  // expected because its compressed copy is older than the source.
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
    // An absent header reads as an empty string, so an empty encoding in a row means the answer
    // must not claim one.
    EXPECT_EQ(r->get_header_value("Content-Encoding"), c.encoding)
        << c.path << " " << c.acceptEncoding;
    EXPECT_EQ(r->body, c.body) << c.path << " " << c.acceptEncoding;
  }
  httplib::Result gz = client.Get("/camins.wasm.gz");
  ASSERT_TRUE(gz);
  EXPECT_EQ(gz->status, 200) << "the gzipped copy is a file of the build like any other";

  TempDir empty;
  // RunTool returns once the tool has exited, so this also shows that a folder without a build
  // stops the command instead of leaving it serving.
  test::ProgramResult r = RunTool({"serve", root.Path().string(), "--web", empty.Path().string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("holds no web build"), std::string::npos) << r.err;
}

// Each row is fetched twice, first plainly and then with the tag just received, so the validators
// are tried against the same copy that produced them.
TEST(ServeCommand, SendsEachBuildFileEncodedOnceWithValidatorsAndItsCaching) {
  TempDir web;
  web.Write("camins.html", "<!doctype html>");
  web.Write("camins.js", "var game;");
  web.Write("camins.js.gz", "gzipped script");
  // Eight hex digits in the name mark a version: new content would get a new name, so this file
  // may be cached for a year, while the unversioned names must be checked with the server each
  // time.
  web.Write("camins.3f2a9c1d.wasm", std::string("\0asm", 4));
  web.Write("camins.3f2a9c1d.wasm.gz", "gzipped wasm");
  web.Write("sw.js", "self.addEventListener('fetch', () => {});");
  web.Write("camins.webmanifest", "{}");
  web.Write("icon.3f2a9c1.png", "png");  // seven hex digits: not a version
  TempDir root;
  RunningTool serve({"serve", root.Path().string(), "--web", web.Path().string(), "--port", "0"});
  int port = PortOf(serve.FirstLine().substr(0, serve.FirstLine().find("/ (")));
  ASSERT_GT(port, 0) << serve.FirstLine();
  httplib::Client client("127.0.0.1", port);
  client.set_decompress(false);
  // 31536000 seconds is 365 days of 86400.
  const char* kYear = "public, max-age=31536000, immutable";
  struct Case {
    std::string path;
    std::string acceptEncoding;
    std::string type;
    std::string encoding;
    std::string body;
    std::string cacheControl;
  } cases[] = {
      // Text types were compressed a second time on the way out, over the gzipped copy.
      {"/camins.js", "gzip, deflate, br", "text/javascript; charset=utf-8", "gzip",
       "gzipped script", "no-cache"},
      {"/camins.js", "gzip", "text/javascript; charset=utf-8", "gzip", "gzipped script",
       "no-cache"},
      {"/camins.js", "br", "text/javascript; charset=utf-8", "", "var game;", "no-cache"},
      {"/", "gzip, br", "text/html; charset=utf-8", "", "<!doctype html>", "no-cache"},
      {"/camins.3f2a9c1d.wasm", "gzip", "application/wasm", "gzip", "gzipped wasm", kYear},
      {"/camins.3f2a9c1d.wasm", "", "application/wasm", "", std::string("\0asm", 4), kYear},
      {"/sw.js", "gzip, br", "text/javascript; charset=utf-8", "",
       "self.addEventListener('fetch', () => {});", "no-cache"},
      {"/camins.webmanifest", "gzip, br", "application/manifest+json; charset=utf-8", "", "{}",
       "no-cache"},
      {"/icon.3f2a9c1.png", "", "image/png", "", "png", "no-cache"},
  };
  std::set<std::string> tags;
  for (const Case& c : cases) {
    httplib::Headers headers;
    if (!c.acceptEncoding.empty()) headers.emplace("Accept-Encoding", c.acceptEncoding);
    httplib::Result r = client.Get(c.path.c_str(), headers);
    ASSERT_TRUE(r) << c.path;
    std::string what = c.path + " " + c.acceptEncoding;
    EXPECT_EQ(r->status, 200) << what;
    EXPECT_EQ(r->get_header_value("Content-Type"), c.type) << what;
    // get_header_value returns a single value, so a Content-Encoding sent twice would go unseen
    // without this count. Zero is allowed for the rows sent plain.
    EXPECT_LE(r->get_header_value_count("Content-Encoding"), 1u) << what;
    EXPECT_EQ(r->get_header_value("Content-Encoding"), c.encoding) << what;
    EXPECT_EQ(r->body, c.body) << what;
    EXPECT_EQ(r->get_header_value("Cache-Control"), c.cacheControl) << what;
    EXPECT_FALSE(r->get_header_value("Last-Modified").empty()) << what;
    std::string etag = r->get_header_value("ETag");
    tags.insert(etag);
    // The tag a browser keeps brings a 304 for the same encoding.
    headers.emplace("If-None-Match", etag);
    // The headers are reused, so Accept-Encoding is the same as before; another encoding would
    // select another copy, whose tag differs.
    httplib::Result again = client.Get(c.path.c_str(), headers);
    ASSERT_TRUE(again) << what;
    EXPECT_EQ(again->status, 304) << what;
    EXPECT_EQ(again->get_header_value("ETag"), etag) << what;
  }
  // The first two rows both get the gzipped camins.js and so share one tag; the nine rows must
  // therefore give eight. Plain and gzipped copies of one file need separate tags, or a cache
  // could take one for the other.
  EXPECT_EQ(tags.size(), std::size(cases) - 1) << "two copies of a file share a tag";
  // Vary has to be there on the plain answer too, or a shared cache could hand that copy to
  // clients asking for another encoding.
  httplib::Result js = client.Get("/camins.js");
  ASSERT_TRUE(js);
  EXPECT_EQ(js->get_header_value("Vary"), "Accept-Encoding");
}

TEST(ServeCommand, LogsEachRequestOnOneLineWithItsPathEscaped) {
  TempDir root;
  root.Write("quizes.txt", "[[]]");
  RunningTool serve({"serve", root.Path().string(), "--port", "0"});
  int port = PortOf(serve.FirstLine().substr(0, serve.FirstLine().find("/ (")));
  ASSERT_GT(port, 0) << serve.FirstLine();
  httplib::Client client("127.0.0.1", port);
  // The path decodes to a line break, a made-up log entry and terminal control sequences. In the
  // log %0a must appear as the four characters \x0A, so the forged "GET /quizes.txt 200" stays
  // inside the real line, which ends in the true status, 404.
  ASSERT_TRUE(client.Get("/a%0aGET%20/quizes.txt%20200%0d%1b[2J%1b]0;pwned%07"));
  ASSERT_TRUE(client.Get("/quizes.txt"));
  // Each request is answered before the next is sent, so the log lines are expected in the same
  // order.
  EXPECT_EQ(serve.ReadLine(),
            "GET /a\\x0AGET /quizes.txt 200\\x0D\\x1B[2J\\x1B]0;pwned\\x07 404 127.0.0.1");
  EXPECT_EQ(serve.ReadLine(), "GET /quizes.txt 200 127.0.0.1");
}

TEST(ServeCommand, DefaultsToLoopbackAndTheGamesPort) {
  TempDir root;
  RunningTool serve({"serve", root.Path().string()});
  // The port may already be taken on a developer's machine; then the tool says so and exits 1.
  if (serve.FirstLine().empty()) {
    // An empty first line means the tool ended without serving. Status 1 is required before
    // skipping, so a crash or a usage error still fails the test.
    EXPECT_EQ(serve.Wait(), 1);
    GTEST_SKIP() << "port 8765 is in use";
  }
  EXPECT_NE(serve.FirstLine().find(" at http://127.0.0.1:8765/ "), std::string::npos)
      << serve.FirstLine();
}

TEST(ServeCommand, BadArgumentsAreRefused) {
  TempDir root;
  // Status 2 stands for a command line that is wrong in itself, such as port 70000, above the
  // highest possible 65535. Status 1 stands for one that is well formed but cannot be carried out,
  // such as a missing folder. The bad address is paired with port 0 so that a port in use cannot
  // be what makes listening fail.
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
    // Looks for a fragment of the error output, so the wording around it may change without
    // breaking the test.
    EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace camins
