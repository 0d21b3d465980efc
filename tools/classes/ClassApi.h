// The classes' routes on the classroom server. The teacher's, under /studio/api/classes, pass the
// studio's key check; a tablet's, under /classes/CODE/, need only the class code and give no more
// than the class's names and avatars, and each of its pupils' own record. Wrong codes slow their
// sender down as wrong keys do.
#pragma once

#include <memory>

#include "ClassStore.h"
#include "server/HttpServer.h"
#include "studio/WrongKeyThrottle.h"

namespace camins::tool {

class ClassApi {
 public:
  static constexpr const char* kTeacherPrefix = "/studio/api/classes";
  static constexpr const char* kTabletPrefix = "/classes/";
  static constexpr std::size_t kMaxEditBody = 16 * 1024;
  static constexpr std::size_t kMaxProgressBody = 1024 * 1024;
  static constexpr std::size_t kMaxClasses = 200;
  static constexpr std::size_t kMaxPupils = 60;
  static constexpr std::size_t kMaxNameBytes = 60;

  // `teacherGate` is the studio's key check.
  ClassApi(std::unique_ptr<ClassStore> store, http::HttpServer::Gate teacherGate);

  void Route(http::HttpServer& server);
  // Where the tablets open the game, e.g. "http://192.168.1.20:8765/"; the class's code is added.
  void SetTabletAddress(std::string base) { tabletBase_ = std::move(base); }

  // Public for the tests.
  http::HttpResponse Teacher(const http::HttpRequest& request);
  http::HttpResponse Tablet(const http::HttpRequest& request);
  std::optional<http::HttpResponse> CodeGate(const http::HttpRequest& request);

 private:
  std::unique_ptr<ClassStore> store_;
  http::HttpServer::Gate teacherGate_;
  WrongKeyThrottle wrongCodes_;
  std::string tabletBase_;
};

}  // namespace camins::tool
