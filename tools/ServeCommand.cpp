// camins-tool serve: a read-only static server for a classroom's content, pictures and sounds, and
// with --web the web build of the game next to them. Only files under those folders are served;
// anything else, hidden files and symbolic links out included, is 404.
#include <httplib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "ToolCommands.h"
#include "ToolFiles.h"

namespace camins::tool {

namespace fs = std::filesystem;

namespace {

constexpr int kDefaultPort = 8765;  // the game's default content address
constexpr const char* kWebPage = "camins.html";

const char* ContentType(const fs::path& file) {
  std::string ext = file.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  struct Type {
    const char* ext;
    const char* type;
  } static constexpr kTypes[] = {
      {".json", "application/json; charset=utf-8"},
      {".txt", "text/plain; charset=utf-8"},
      {".html", "text/html; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".gif", "image/gif"},
      {".webp", "image/webp"},
      {".svg", "image/svg+xml"},
      {".mp3", "audio/mpeg"},
      {".ogg", "audio/ogg"},
      {".wav", "audio/wav"},
      {".wasm", "application/wasm"},
  };
  for (const Type& t : kTypes)
    if (ext == t.ext) return t.type;
  return "application/octet-stream";
}

// The file a request path names inside root, or empty when it names none that may be served.
fs::path Resolve(const fs::path& root, const std::string& requestPath) {
  if (requestPath.empty() || requestPath[0] != '/' || requestPath.back() == '/') return {};
  fs::path file = root;
  std::size_t start = 1;
  while (start <= requestPath.size()) {
    std::size_t end = requestPath.find('/', start);
    if (end == std::string::npos) end = requestPath.size();
    std::string segment = requestPath.substr(start, end - start);
    // No parent steps, no hidden files, nothing the platform could read as a path of its own.
    if (segment.empty() || segment[0] == '.' ||
        segment.find_first_of(std::string("\\:\0", 3)) != std::string::npos) {
      return {};
    }
    file /= segment;
    start = end + 1;
  }
  std::error_code ec;
  fs::path real = fs::canonical(file, ec);
  if (ec || !fs::is_regular_file(real, ec)) return {};
  // Symbolic links are followed, so the real path must still lie under root.
  auto [r, f] = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
  if (r != root.end()) return {};
  return real;
}

// Whether the request takes a gzip body: "gzip" (or "*") in Accept-Encoding, with no zero weight.
bool AcceptsGzip(const httplib::Request& req) {
  std::stringstream list(req.get_header_value("Accept-Encoding"));
  std::string item;
  while (std::getline(list, item, ',')) {
    item.erase(std::remove_if(item.begin(), item.end(), [](unsigned char c) { return c == ' '; }),
               item.end());
    std::transform(item.begin(), item.end(), item.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    std::size_t semicolon = item.find(';');
    std::string name = item.substr(0, semicolon);
    if (name != "gzip" && name != "*") continue;
    std::size_t q = item.find("q=", semicolon == std::string::npos ? item.size() : semicolon);
    if (q == std::string::npos || std::strtod(item.c_str() + q + 2, nullptr) > 0) return true;
  }
  return false;
}

bool IsLoopback(const std::string& address) {
  return address == "127.0.0.1" || address == "::1" || address == "localhost" ||
         address.rfind("127.", 0) == 0;
}

}  // namespace

int Serve(const Args& args) {
  const char* usage = "usage: camins-tool serve DIR [--web DIR] [--port N] [--bind ADDR]\n";
  if (args.empty()) return std::fputs(usage, stderr), 2;
  std::string bind = "127.0.0.1";
  std::string web;
  int port = kDefaultPort;
  for (std::size_t i = 1; i < args.size(); i += 2) {
    if (i + 1 >= args.size()) return std::fputs(usage, stderr), 2;
    if (args[i] == "--bind") {
      bind = args[i + 1];
    } else if (args[i] == "--web") {
      web = args[i + 1];
    } else if (args[i] == "--port") {
      const std::string& n = args[i + 1];
      if (n.empty() || n.size() > 5 || n.find_first_not_of("0123456789") != std::string::npos ||
          std::stoi(n) > 65535) {
        std::fprintf(stderr, "camins-tool: --port wants a number from 0 to 65535, not \"%s\"\n",
                     n.c_str());
        return 2;
      }
      port = std::stoi(n);
    } else {
      return std::fputs(usage, stderr), 2;
    }
  }
  std::error_code ec;
  fs::path root = fs::canonical(args[0], ec);
  if (ec || !fs::is_directory(root, ec)) {
    std::fprintf(stderr, "camins-tool: %s is not a folder\n", args[0].c_str());
    return 1;
  }

  // The web build: its page at the root, its files before the content's.
  fs::path webRoot;
  if (!web.empty()) {
    webRoot = fs::canonical(web, ec);
    if (ec || !fs::is_regular_file(webRoot / kWebPage, ec)) {
      std::fprintf(stderr, "camins-tool: %s holds no web build (%s)\n", web.c_str(), kWebPage);
      return 1;
    }
  }

  httplib::Server server;
  server.Get(".*", [&root, &webRoot](const httplib::Request& req, httplib::Response& res) {
    res.set_header("Cache-Control", "no-cache");
    res.set_header("X-Content-Type-Options", "nosniff");
    // A web build served from elsewhere may fetch the content from here.
    res.set_header("Access-Control-Allow-Origin", "*");
    fs::path file;
    if (!webRoot.empty()) {
      std::string path = req.path == "/" ? std::string("/") + kWebPage : req.path;
      file = Resolve(webRoot, path);
      // The large files are kept gzipped beside themselves (scripts/build-web writes them); a
      // copy older than its file is stale and not used.
      if (!file.empty() && AcceptsGzip(req)) {
        res.set_header("Vary", "Accept-Encoding");
        fs::path packed = Resolve(webRoot, path + ".gz");
        std::error_code e1, e2;
        if (!packed.empty() && fs::last_write_time(packed, e1) >= fs::last_write_time(file, e2) &&
            !e1 && !e2) {
          if (std::optional<std::string> gz = ReadWholeFile(packed.string())) {
            res.set_header("Content-Encoding", "gzip");
            res.set_content(std::move(*gz), ContentType(file));
            return;
          }
        }
      }
    }
    if (file.empty()) file = Resolve(root, req.path);
    std::optional<std::string> bytes;
    if (!file.empty()) bytes = ReadWholeFile(file.string());
    if (!bytes) {
      res.status = 404;
      res.set_content("Not found\n", "text/plain; charset=utf-8");
      return;
    }
    res.set_content(std::move(*bytes), ContentType(file));
  });
  server.set_logger([](const httplib::Request& req, const httplib::Response& res) {
    std::printf("%s %s %d\n", req.method.c_str(), req.path.c_str(), res.status);
    std::fflush(stdout);
  });

  int bound =
      port == 0 ? server.bind_to_any_port(bind) : (server.bind_to_port(bind, port) ? port : -1);
  if (bound < 0) {
    std::fprintf(stderr, "camins-tool: cannot listen on %s port %d\n", bind.c_str(), port);
    return 1;
  }
  std::string host = bind.find(':') != std::string::npos ? "[" + bind + "]" : bind;
  std::printf("Serving %s at http://%s:%d/ (Ctrl+C stops)\n", root.string().c_str(), host.c_str(),
              bound);
  if (!webRoot.empty()) {
    std::printf("The game: http://%s:%d/ (from %s)\n", host.c_str(), bound,
                webRoot.string().c_str());
  }
  if (!IsLoopback(bind)) {
    std::printf("Every device that can reach %s can read these files.\n", bind.c_str());
  }
  std::fflush(stdout);
  return server.listen_after_bind() ? 0 : 1;
}

}  // namespace camins::tool
