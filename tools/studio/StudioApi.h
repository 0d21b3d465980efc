// The studio's routes on the classroom server: the page's files at /studio/ for anyone, and the
// JSON API at /studio/api/, every request of which needs the teacher's key in X-Camins-Key (looked
// at before any body is read; wrong keys slow their sender down). Nothing here is routed unless
// the server is started with --studio.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "PreviewRunner.h"
#include "StudioCatalogue.h"
#include "StudioDisk.h"
#include "StudioKey.h"
#include "WrongKeyThrottle.h"
#include "server/HttpServer.h"

namespace camins::tool {

struct StudioSettings {
  std::filesystem::path served;     // canonical
  std::filesystem::path page;       // the page's folder
  std::filesystem::path assets;     // where packaged defaults are read from
  std::filesystem::path catalogue;  // the game's catalogue.json
  bool catalogueGiven = false;      // passed on to the game for previews
  std::string game;                 // the camins program
};

class StudioApi {
 public:
  static constexpr const char* kKeyHeader = "X-Camins-Key";
  static constexpr std::size_t kMaxJsonBody = 4 * 1024 * 1024;
  static constexpr std::size_t kMaxUploadBody = 16 * 1024 * 1024;

  StudioApi(StudioSettings settings, StudioKey key, StudioCatalogue catalogue);

  void Route(http::HttpServer& server);
  const std::string& KeyText() const { return key_.Text(); }

  // What a request to the API gets; public for the tests.
  http::HttpResponse Answer(const http::HttpRequest& request);
  std::optional<http::HttpResponse> Gate(const http::HttpRequest& request);

 private:
  http::HttpResponse Page(const http::HttpRequest& request) const;

  StudioSettings settings_;
  StudioKey key_;
  StudioCatalogue catalogue_;
  StudioDisk disk_;
  WrongKeyThrottle throttle_;
  PreviewRunner preview_;
};

}  // namespace camins::tool
