// camins-tool serve: a read-only static server for a classroom's content, pictures and sounds, and
// with --web the web build of the game next to them, for every tablet on the school's network.
#include <pthread.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include "StaticFiles.h"
#include "ToolCommands.h"
#include "classes/ClassApi.h"
#include "classes/ClassesFile.h"
#include "classes/LanAddress.h"
#include "classes/SqliteClassStore.h"
#include "engine/core/AssetsFolder.h"
#include "server/HttpServer.h"
#include "server/LogQueue.h"
#include "studio/StudioApi.h"

namespace camins::tool {

namespace fs = std::filesystem;

namespace {

constexpr int kDefaultPort = 8765;  // the game's default content address

bool IsLoopback(const std::string& address) {
  return address == "127.0.0.1" || address == "::1" || address == "localhost" ||
         address.rfind("127.", 0) == 0;
}

// Thousands of connections need as many descriptors; the soft limit is often 1024.
void RaiseOpenFileLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
  rlim_t wanted = limit.rlim_max == RLIM_INFINITY ? 65536 : std::min<rlim_t>(limit.rlim_max, 65536);
  if (limit.rlim_cur < wanted) {
    limit.rlim_cur = wanted;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
}

}  // namespace

int Serve(const Args& args) {
  const char* usage =
      "usage: camins-tool serve DIR [--web DIR] [--port N] [--bind ADDR]\n"
      "                             [--studio [--studio-key-file F] [--catalogue FILE] [--game "
      "CAMINS]\n"
      "                              [--classes-db F]]\n";
  if (args.empty()) return std::fputs(usage, stderr), 2;
  std::string bind = "127.0.0.1";
  std::string web;
  int port = kDefaultPort;
  bool studio = false;
  std::string keyFile, catalogue, classesDb, game = CAMINS_GAME_PATH;
  for (std::size_t i = 1; i < args.size(); i += 2) {
    if (args[i] == "--studio") {
      studio = true;
      --i;
      continue;
    }
    if (i + 1 >= args.size()) return std::fputs(usage, stderr), 2;
    if (args[i] == "--studio-key-file") {
      keyFile = args[i + 1];
    } else if (args[i] == "--classes-db") {
      classesDb = args[i + 1];
    } else if (args[i] == "--catalogue") {
      catalogue = args[i + 1];
    } else if (args[i] == "--game") {
      game = args[i + 1];
    } else if (args[i] == "--bind") {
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
    if (ec || !fs::is_regular_file(webRoot / StaticFiles::kWebPage, ec)) {
      std::fprintf(stderr, "camins-tool: %s holds no web build (%s)\n", web.c_str(),
                   StaticFiles::kWebPage);
      return 1;
    }
  }

  if (!studio && (!keyFile.empty() || !catalogue.empty() || !classesDb.empty())) {
    std::fputs("camins-tool: --studio-key-file, --catalogue and --classes-db go with --studio\n",
               stderr);
    return 2;
  }
  // The studio: made only when asked for, so that without it nothing ever writes into DIR.
  std::unique_ptr<StudioApi> studioApi;
  std::unique_ptr<ClassApi> classApi;
  if (studio) {
    std::string error;
    fs::path keyPath = keyFile.empty() ? StudioKey::DefaultFile() : fs::absolute(keyFile, ec);
    std::optional<StudioKey> key = StudioKey::LoadOrCreate(keyPath, root, error);
    if (!key) return std::fprintf(stderr, "camins-tool: %s\n", error.c_str()), 1;
    StudioSettings settings;
    settings.served = root;
    settings.page = fs::weakly_canonical(CAMINS_STUDIO_PAGE_DIR, ec);
    settings.catalogueGiven = !catalogue.empty();
    settings.catalogue = catalogue.empty() ? fs::path(CAMINS_ASSETS_DIR) / "catalogue.json"
                                           : fs::absolute(catalogue, ec);
    settings.assets =
        catalogue.empty() ? fs::path(CAMINS_ASSETS_DIR) : settings.catalogue.parent_path();
    settings.game = game;
    std::optional<StudioCatalogue> modules = StudioCatalogue::Read(settings.catalogue, root, error);
    if (!modules) return std::fprintf(stderr, "camins-tool: %s\n", error.c_str()), 1;
    if (!fs::is_regular_file(settings.page / "index.html", ec)) {
      std::fprintf(stderr, "camins-tool: the studio's page is missing from %s\n",
                   settings.page.c_str());
      return 1;
    }
    studioApi =
        std::make_unique<StudioApi>(std::move(settings), std::move(*key), std::move(*modules));
    // The classes hold pupils' names: kept in the server's own state, never where it serves.
    fs::path classesPath =
        classesDb.empty() ? ClassesFile::Default(keyPath) : fs::absolute(classesDb, ec);
    if (ClassesFile::Inside(classesPath, root) || ClassesFile::Inside(classesPath, webRoot)) {
      std::fprintf(stderr, "camins-tool: the classes file %s must not lie in a served folder\n",
                   classesPath.c_str());
      return 1;
    }
    std::unique_ptr<SqliteClassStore> store = SqliteClassStore::Open(classesPath, error);
    if (!store) return std::fprintf(stderr, "camins-tool: %s\n", error.c_str()), 1;
    StudioApi* teacher = studioApi.get();
    classApi = std::make_unique<ClassApi>(
        std::move(store), [teacher](const http::HttpRequest& r) { return teacher->Gate(r); });
  }

  // Ctrl+C and a service manager's stop end the server through one thread that waits for them;
  // the others (started below) inherit the mask and never see the signals.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  std::signal(SIGPIPE, SIG_IGN);  // a client gone mid-answer is an error to handle, not an end
  RaiseOpenFileLimit();

  StaticFiles files(root, webRoot);
  http::LogQueue log(stdout);
  http::HttpServer server(http::HttpLimits{}, &log);
  auto answer = [&files](const http::HttpRequest& request) { return files.Answer(request); };
  server.Handle("GET", "/", answer);
  server.Handle("HEAD", "/", answer);
  if (studioApi) studioApi->Route(server);
  if (classApi) classApi->Route(server);
  if (!server.Listen(bind, port)) {
    std::fprintf(stderr, "camins-tool: cannot listen on %s port %d\n", bind.c_str(), port);
    return 1;
  }
  int bound = server.BoundPort();
  if (classApi) {
    std::string lan = LanAddress::For(bind);
    if (lan.find(':') != std::string::npos) lan = "[" + lan + "]";
    classApi->SetTabletAddress("http://" + lan + ":" + std::to_string(bound) + "/");
  }
  std::string host = bind.find(':') != std::string::npos ? "[" + bind + "]" : bind;
  std::printf("Serving %s at http://%s:%d/ (Ctrl+C stops)\n", root.string().c_str(), host.c_str(),
              bound);
  if (!webRoot.empty()) {
    std::printf("The game: http://%s:%d/ (from %s)\n", host.c_str(), bound,
                webRoot.string().c_str());
  }
  if (studioApi) {
    // Printed once: whoever has this link may change the content.
    // On the teacher's own computer a wildcard address is reached as the loopback one.
    std::string own = bind == "0.0.0.0" ? "127.0.0.1" : bind == "::" ? "[::1]" : host;
    std::printf("Teacher studio (keep this link to yourself): http://%s:%d/studio/#key=%s\n",
                own.c_str(), bound, studioApi->KeyText().c_str());
  }
  if (!IsLoopback(bind)) {
    std::printf("Every device that can reach %s can read these files.\n", bind.c_str());
  }
  std::fflush(stdout);

  std::thread stopper([&server, &stopSignals] {
    int signal = 0;
    sigwait(&stopSignals, &signal);
    server.Stop();
  });
  server.Run();
  // Run ends by itself only on a broken event loop: wake the waiting thread so it can end too.
  pthread_kill(stopper.native_handle(), SIGTERM);
  stopper.join();
  return 0;
}

}  // namespace camins::tool
