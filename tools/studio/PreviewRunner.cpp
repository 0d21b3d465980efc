/*
 * Makes a screenshot of one question by running the game as a child process. Start hands the
 * request to a worker thread running Make, which writes the draft layout and a script to a scratch
 * folder, serves the draft over loopback, runs the game and reads back the picture. Make reports
 * through Finish, and callers can ask Status meanwhile. `status_` is shared between the threads
 * and is touched only under `mutex_`; the request is the worker's own copy.
 */
#include "PreviewRunner.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "ChildProcess.h"
#include "ContentLayout.h"
#include "ScratchFolder.h"
#include "ToolFiles.h"
#include "serve/StaticFiles.h"
#include "server/HttpServer.h"
#include "state/ContentJson.h"
#include "state/ContentSplitter.h"
#include "state/Subject.h"

namespace camins::tool {

namespace fs = std::filesystem;

namespace {

// The draft with the chosen question as the first point's only one, so a fresh game reaches it
// from the map's start.
Quizes PreviewContent(const PreviewRequest& r) {
  // r.quiz and r.question must be valid indexes; nothing here checks them.
  Quizes out = r.content;
  Quiz shown = out.quizes[r.quiz];
  shown.questions = {shown.questions[r.question]};
  shown.numQuestions = 1;
  if (const char* name = SubjectDisplayName(shown.theme)) shown.subjectName = name;
  while (out.quizes.size() < ContentSplitter::kQuizSlices) out.quizes.push_back(shown);
  // Point 0 gets the chosen quiz; the other points keep theirs, and copies of it only fill up a
  // short draft to kQuizSlices.
  out.quizes[0] = shown;
  return out;
}

}  // namespace

PreviewRunner::PreviewRunner(fs::path served, std::string game, std::string catalogue)
    : served_(std::move(served)), game_(std::move(game)), catalogue_(std::move(catalogue)) {}

PreviewRunner::~PreviewRunner() {
  // Waits for a running preview to end, since destroying a joinable thread terminates the program.
  if (worker_.joinable()) worker_.join();
}

bool PreviewRunner::Start(PreviewRequest request) {
  std::lock_guard lock(mutex_);
  if (status_.state == PreviewStatus::State::Running) return false;
  // Assigning over a joinable thread would terminate the program. Joining under the lock cannot
  // deadlock, because Make takes this lock no more after Finish.
  if (worker_.joinable()) worker_.join();  // finished: its state says so
  int number = status_.number + 1;
  status_ = PreviewStatus{PreviewStatus::State::Running, "", "", 0, number};
  worker_ = std::thread(&PreviewRunner::Make, this, std::move(request), number);
  return true;
}

PreviewStatus PreviewRunner::Status() const {
  std::lock_guard lock(mutex_);
  return status_;
}

void PreviewRunner::Finish(PreviewStatus status) {
  std::lock_guard lock(mutex_);
  // The result built by Make has number 0, so the one set by Start is kept.
  status.number = status_.number;
  status_ = std::move(status);
}

void PreviewRunner::Make(PreviewRequest request, int /*number*/) {
  auto start = std::chrono::steady_clock::now();
  PreviewStatus result;
  // Failed until proven otherwise, so the early returns only add a message.
  result.state = PreviewStatus::State::Failed;
  auto elapsed = [&] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start)
        .count();
  };
  ScratchFolder scratch("camins-preview");
  const fs::path& t = scratch.Path();
  if (t.empty()) {
    result.message = "No s'ha pogut preparar la previsualització.";
    return Finish(result);
  }
  std::error_code ec;
  fs::path draftFile = t / "web" / request.urlJson;
  fs::create_directories(draftFile.parent_path(), ec);
  fs::create_directories(t / "data", ec);
  std::string layout = ContentLayout::Server(ToJson(PreviewContent(request))["quizes"]);
  // The web root must hold the page that StaticFiles serves at "/", though the game never asks.
  if (!WriteWholeFile(draftFile.string(), layout) ||
      !WriteWholeFile((t / "web" / StaticFiles::kWebPage).string(), "")) {
    result.message = "No s'ha pogut preparar la previsualització.";
    return Finish(result);
  }
  // The temporary stream closes at the end of this statement, so the script is complete before the
  // game starts.
  std::ofstream(t / "preview.camins") << "wait-until scene MainMenu timeout 20\n"
                                         "tap StartButton\n"
                                         "tap ModuleCover_"
                                      << request.moduleIndex
                                      << "\n"
                                         "wait-until shown AccesButton timeout 20\n"
                                         "tap AccesButton\n"
                                         "wait-until scene Quiz timeout 10\n"
                                         "wait 2\n"
                                         "screenshot preview.png\n"
                                         "quit\n";

  StaticFiles files(served_, fs::canonical(t / "web", ec));
  http::HttpServer server(http::HttpLimits{}, nullptr);
  auto answer = [&files](const http::HttpRequest& r) { return files.Answer(r); };
  server.Handle("GET", "/", answer);
  server.Handle("HEAD", "/", answer);
  // Port 0 lets the system choose a free one, which BoundPort then gives for the game's content
  // address.
  if (!server.Listen("127.0.0.1", 0)) {
    result.message = "No s'ha pogut obrir el servidor de la previsualització.";
    return Finish(result);
  }
  std::thread serving([&server] { server.Run(); });
  std::vector<std::string> args = {
      game_,           "--headless",
      "--size",        "1280x720",
      "--fixed-dt",    "0.0166667",
      "--seed",        "1",
      "--data-dir",    (t / "data").string(),
      "--content-url", "http://127.0.0.1:" + std::to_string(server.BoundPort()) + "/",
      "--script",      (t / "preview.camins").string()};
  if (!catalogue_.empty()) {
    args.push_back("--catalogue");
    args.push_back(catalogue_);
  }
  ChildResult run = ChildProcess::Run(args, (t / "game.log").string(), kTimeLimit, t.string());
  // The serving thread stays in Run until Stop, so this comes before the join; the join must come
  // before `server` and `files`, which that thread uses, go out of scope.
  server.Stop();
  serving.join();
  std::optional<std::string> png = ReadWholeFile((t / "preview.png").string());
  result.milliseconds = elapsed();
  // A good exit without a screenshot is a failure too.
  if (run.Ok() && png) {
    result.state = PreviewStatus::State::Done;
    result.png = std::move(*png);
  } else if (!run.started) {
    result.message = "No es troba el joc (" + game_ + ") per fer la previsualització.";
  } else if (run.timedOut) {
    result.message = "La previsualització ha trigat massa i s'ha aturat.";
  } else {
    std::string log = ReadWholeFile((t / "game.log").string()).value_or("");
    // A log of 1000 bytes keeps its last 600, from offset 400.
    if (log.size() > 600) log = log.substr(log.size() - 600);
    result.message = "El joc no ha pogut mostrar la pregunta. " + log;
  }
  Finish(result);
}

}  // namespace camins::tool
