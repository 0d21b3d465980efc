// The classroom server's HTTP layer in-process on 127.0.0.1, with limits small enough for a test
// to reach in a moment.
#pragma once

#include <string>
#include <thread>

#include "server/HttpServer.h"

namespace camins::test {

class LocalHttpServer {
 public:
  explicit LocalHttpServer(http::HttpLimits limits) : server(limits, nullptr) {}
  ~LocalHttpServer() {
    server.Stop();
    if (thread_.joinable()) thread_.join();
  }
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  // After the routes are set.
  bool Start() {
    if (!server.Listen("127.0.0.1", 0)) return false;
    thread_ = std::thread([this] { server.Run(); });
    return true;
  }
  int Port() const { return server.BoundPort(); }

  http::HttpServer server;

 private:
  std::thread thread_;
};

}  // namespace camins::test
