// The HTTP layer of the classroom server: one thread answers every connection from an event loop
// (libmicrohttpd over epoll), so idle and slow clients cost a socket and a little memory each,
// never a worker. It enforces HttpLimits; handlers only decide answers.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FileDescriptor.h"
#include "HttpLimits.h"
#include "HttpRequest.h"
#include "HttpResponse.h"

struct MHD_Daemon;
struct MHD_Connection;

namespace camins::http {

class LogQueue;

class HttpServer {
 public:
  using Handler = std::function<HttpResponse(const HttpRequest&)>;
  // Decides from a request's head alone (its body is still empty): an answer refuses the request
  // before its body is read; nothing lets it on.
  using Gate = std::function<std::optional<HttpResponse>(const HttpRequest&)>;

  // Each answer gets a line in `log` (when given): method, path, status and client.
  HttpServer(HttpLimits limits, LogQueue* log);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // `method` requests for paths under `prefix` go to `handler`. A request body is read first, up
  // to `maxBody` bytes; a larger one, or any body where `maxBody` is 0, is refused unread (413).
  // A path no route takes is 404; one taken only by other methods is 405. A `gate` is asked once
  // the head is in, before any body.
  void Handle(std::string method, std::string prefix, Handler handler, std::size_t maxBody = 0,
              Gate gate = nullptr);

  // Binds to a numeric address ("0.0.0.0", "::1"; "localhost" is 127.0.0.1); port 0 picks a
  // free one. False when it cannot.
  bool Listen(const std::string& address, int port);
  int BoundPort() const;
  // Answers until Stop().
  void Run();
  // From any thread, or from a signal watcher.
  void Stop();

  // Connections open now, e.g. for a test that must know its idle clients were taken in.
  std::size_t OpenConnections() const { return openConnections_.load(); }

 private:
  struct Route;
  struct Connection;
  struct PendingRequest;
  // libmicrohttpd's callbacks, which call in here.
  struct Callbacks;

  // The answer for a request whose head has arrived, when it is known before any body: an error,
  // or nothing when the route's handler is to be asked once the body is in.
  std::unique_ptr<HttpResponse> Refusal(PendingRequest& pending);
  // Queues the answer and logs it; false when libmicrohttpd cannot take it.
  bool Answer(MHD_Connection* connection, PendingRequest& pending, HttpResponse response);
  // Starts the request deadline of a connection again (it waits for a request).
  void StartWaiting(Connection& connection);
  void StopWaiting(Connection& connection);
  // Cuts off every connection whose request is later than the deadline; the time to the next.
  int CloseLateConnections();

  HttpLimits limits_;
  LogQueue* log_;
  std::vector<Route> routes_;
  MHD_Daemon* daemon_ = nullptr;
  FileDescriptor stop_;
  // Connections waiting for a request, the one waiting longest first.
  std::list<Connection*> waiting_;
  std::atomic<std::size_t> openConnections_ = 0;
};

}  // namespace camins::http
