/*
 * Serves HTTP by driving libmicrohttpd from the thread inside Run, which also closes connections
 * whose request is late. A new connection joins waiting_; once a request's head is in, OnRequest
 * lets Refusal and the route's gate turn it down, then gathers the body and asks the handler.
 * Answer takes the connection off waiting_ and queues the response, and OnCompleted frees the
 * request and puts the connection back. waiting_ has no lock, because the callbacks that change it
 * run inside the daemon's turn. Routes come first, then Listen, then Run.
 */
#include "HttpServer.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netdb.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <exception>

#include "LogQueue.h"
#include "LogText.h"

namespace camins::http {

struct HttpServer::Route {
  std::string method;
  std::string prefix;
  Handler handler;
  std::size_t maxBody;
  Gate gate;
};

struct HttpServer::Connection {
  int fd;
  std::chrono::steady_clock::time_point since;
  // Where this connection stands in waiting_, meaningful only while `waiting` is true. List
  // iterators survive changes to other entries, so it can be erased without a search.
  std::list<Connection*>::iterator place;
  bool waiting = false;
};

// Lives from the first OnRequest call of a request to OnCompleted, which deletes it.
struct HttpServer::PendingRequest {
  HttpRequest request;
  std::string rawPath;
  // Points into routes_. Refusal sets it, and it stays null when no route fits or the head is
  // refused earlier.
  const Route* route = nullptr;
  std::unique_ptr<HttpResponse> refusal;
};

namespace {

std::string ClientAddress(MHD_Connection* connection) {
  const MHD_ConnectionInfo* info =
      MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
  char text[INET6_ADDRSTRLEN] = "?";
  if (info && info->client_addr) {
    const sockaddr* a = info->client_addr;
    if (a->sa_family == AF_INET)
      inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(a)->sin_addr, text, sizeof text);
    else if (a->sa_family == AF_INET6)
      inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(a)->sin6_addr, text, sizeof text);
  }
  return text;
}

enum MHD_Result CollectHeader(void* headers, enum MHD_ValueKind, const char* key,
                              const char* value) {
  static_cast<std::vector<std::pair<std::string, std::string>>*>(headers)->emplace_back(
      key ? key : "", value ? value : "");
  return MHD_YES;
}

// Paths are decoded by DecodePath, which keeps a %00 instead of ending the path at it.
std::size_t KeepEscapes(void*, MHD_Connection*, char* text) {
  return std::strlen(text);
}

// The connections one process may open, less a margin for files and the listener.
unsigned ConnectionsTheProcessMayOpen(unsigned wanted) {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return wanted;
  // With 4000 wanted, a limit of 1024 files gives 960 connections; a small limit of 100 is halved
  // to 50, since taking 64 off would leave too few.
  rlim_t room = limit.rlim_cur > 128 ? limit.rlim_cur - 64 : limit.rlim_cur / 2;
  return static_cast<unsigned>(std::min<rlim_t>(wanted, room));
}

}  // namespace

struct HttpServer::Callbacks {
  // Called several times for one request: first with the head, when *state is still null, then
  // once for each piece of body, and last with *uploadSize at 0, when the answer is due.
  static enum MHD_Result OnRequest(void* cls, MHD_Connection* connection, const char* url,
                                   const char* method, const char*, const char* upload,
                                   std::size_t* uploadSize, void** state) {
    auto* self = static_cast<HttpServer*>(cls);
    auto* pending = static_cast<PendingRequest*>(*state);
    if (!pending) {
      // The head has arrived: decide now whatever needs no body.
      pending = new PendingRequest;
      *state = pending;
      pending->request.method = method;
      pending->rawPath = url;
      pending->request.client = ClientAddress(connection);
      MHD_get_connection_values(connection, MHD_HEADER_KIND, &CollectHeader,
                                &pending->request.headers);
      pending->refusal = self->Refusal(*pending);
      // No refusal means that Refusal has found a route, so the pointer is set here and in the
      // later calls.
      if (!pending->refusal && pending->route->gate) {
        // A std::exception must not unwind into libmicrohttpd's C code. A gate that throws one
        // refuses the request with 500, so its handler is not asked.
        try {
          if (std::optional<HttpResponse> no = pending->route->gate(pending->request))
            pending->refusal = std::make_unique<HttpResponse>(std::move(*no));
        } catch (const std::exception& e) {
          if (self->log_) self->log_->Push("camins-tool: " + EscapeForLog(e.what()));
          pending->refusal =
              std::make_unique<HttpResponse>(HttpResponse::Text(500, "Internal server error\n"));
        }
      }
      // Without a body, or with "Content-Length: 0", a refusal is kept in `pending` and sent by
      // the last call instead.
      bool bodyAnnounced = !pending->request.Header("Transfer-Encoding").empty() ||
                           (!pending->request.Header("Content-Length").empty() &&
                            pending->request.Header("Content-Length") != "0");
      // Answered before its body, a request's body is never read: the connection closes after.
      if (pending->refusal && bodyAnnounced)
        return Result(self->Answer(connection, *pending, std::move(*pending->refusal)));
      return MHD_YES;
    }
    if (*uploadSize > 0) {
      // The body never grows past maxBody, so the subtraction below cannot wrap. With a cap of 100
      // and 90 bytes held, a piece of 10 is taken and one of 11 ends the connection.
      std::string& body = pending->request.body;
      // A chunked body has no length to refuse it by beforehand: past the cap it is cut off.
      if (*uploadSize > pending->route->maxBody - body.size()) return MHD_NO;
      // libmicrohttpd reads the size back as the bytes left unprocessed; setting it to zero says
      // that the whole piece was taken.
      body.append(upload, *uploadSize);
      *uploadSize = 0;
      return MHD_YES;
    }
    if (pending->refusal)
      return Result(self->Answer(connection, *pending, std::move(*pending->refusal)));
    HttpResponse response;
    try {
      response = pending->route->handler(pending->request);
    } catch (const std::exception& e) {
      if (self->log_) self->log_->Push("camins-tool: " + EscapeForLog(e.what()));
      response = HttpResponse::Text(500, "Internal server error\n");
    }
    return Result(self->Answer(connection, *pending, std::move(response)));
  }

  static enum MHD_Result Result(bool ok) { return ok ? MHD_YES : MHD_NO; }

  static void OnConnection(void* cls, MHD_Connection* mhdConnection, void** state,
                           enum MHD_ConnectionNotificationCode event) {
    auto* self = static_cast<HttpServer*>(cls);
    if (event == MHD_CONNECTION_NOTIFY_STARTED) {
      const MHD_ConnectionInfo* info =
          MHD_get_connection_info(mhdConnection, MHD_CONNECTION_INFO_CONNECTION_FD);
      // This becomes the socket context, through which Answer and OnCompleted find the connection
      // again. StartWaiting fills in `since` and `place`.
      auto* connection = new Connection{info ? info->connect_fd : -1, {}, {}, false};
      *state = connection;
      ++self->openConnections_;
      self->StartWaiting(*connection);
    } else if (auto* connection = static_cast<Connection*>(*state)) {
      // MHD closes the socket only after this returns, so the descriptor is still ours to name.
      self->StopWaiting(*connection);
      // Only after StopWaiting, because waiting_ holds a bare pointer to it.
      delete connection;
      *state = nullptr;
      --self->openConnections_;
    }
  }

  // Runs when a request ends, whether answered or broken off. A connection that stays open gets a
  // full new deadline for its next request; one that closes is taken off the list by OnConnection.
  static void OnCompleted(void* cls, MHD_Connection* connection, void** state,
                          enum MHD_RequestTerminationCode) {
    delete static_cast<PendingRequest*>(*state);
    *state = nullptr;
    const MHD_ConnectionInfo* info =
        MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
    if (info && info->socket_context)
      static_cast<HttpServer*>(cls)->StartWaiting(*static_cast<Connection*>(info->socket_context));
  }
};

HttpServer::HttpServer(HttpLimits limits, LogQueue* log)
    : limits_(limits), log_(log), stop_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

HttpServer::~HttpServer() {
  // Stopping closes the remaining connections, whose callbacks still use waiting_ and
  // openConnections_, so it must happen before the members are destroyed.
  if (daemon_) MHD_stop_daemon(daemon_);
}

// Register routes before requests are served: adding one may move the vector's elements, and each
// PendingRequest keeps a pointer to its route.
void HttpServer::Handle(std::string method, std::string prefix, Handler handler,
                        std::size_t maxBody, Gate gate) {
  routes_.push_back(
      {std::move(method), std::move(prefix), std::move(handler), maxBody, std::move(gate)});
}

bool HttpServer::Listen(const std::string& address, int port) {
  std::string host = address == "localhost" ? "127.0.0.1" : address;
  // An IPv6 address may come in brackets as in a URL: "[::1]" becomes "::1", the form getaddrinfo
  // reads.
  if (host.size() > 2 && host.front() == '[' && host.back() == ']')
    host = host.substr(1, host.size() - 2);
  addrinfo hints{};
  // The numeric flags rule out any name lookup, so a host name makes Listen return false instead
  // of waiting for DNS.
  hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV | AI_PASSIVE;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found)
    return false;
  sockaddr_storage bindAddress{};
  std::memcpy(&bindAddress, found->ai_addr, found->ai_addrlen);
  bool ipv6 = found->ai_family == AF_INET6;
  freeaddrinfo(found);

  // No flag asks for a thread of the daemon's own, so it makes progress only when Run calls
  // MHD_run.
  unsigned flags = MHD_USE_EPOLL | (ipv6 ? MHD_USE_IPv6 : 0);
  // The options are variadic, so each value must have exactly the type libmicrohttpd reads for it.
  // The socket address, which includes the port, takes precedence over the port argument.
  daemon_ = MHD_start_daemon(
      flags, static_cast<uint16_t>(port), nullptr, nullptr, &Callbacks::OnRequest, this,
      MHD_OPTION_SOCK_ADDR, reinterpret_cast<sockaddr*>(&bindAddress), MHD_OPTION_CONNECTION_LIMIT,
      ConnectionsTheProcessMayOpen(limits_.maxConnections), MHD_OPTION_PER_IP_CONNECTION_LIMIT,
      limits_.maxPerClient, MHD_OPTION_CONNECTION_TIMEOUT,
      static_cast<unsigned>(limits_.inactivity.count()), MHD_OPTION_CONNECTION_MEMORY_LIMIT,
      limits_.connectionMemory, MHD_OPTION_NOTIFY_CONNECTION, &Callbacks::OnConnection, this,
      MHD_OPTION_NOTIFY_COMPLETED, &Callbacks::OnCompleted, this, MHD_OPTION_UNESCAPE_CALLBACK,
      &KeepEscapes, this, MHD_OPTION_STRICT_FOR_CLIENT, 1, MHD_OPTION_LISTEN_BACKLOG_SIZE, 1024u,
      MHD_OPTION_END);
  return daemon_ != nullptr;
}

// Gives the port really bound, which matters after Listen with port 0; -1 while there is no
// daemon.
int HttpServer::BoundPort() const {
  const MHD_DaemonInfo* info =
      daemon_ ? MHD_get_daemon_info(daemon_, MHD_DAEMON_INFO_BIND_PORT) : nullptr;
  return info ? info->port : -1;
}

void HttpServer::Run() {
  if (!daemon_) return;
  // An outer epoll set watches the daemon's own epoll descriptor together with stop_, so one wait
  // notices both.
  FileDescriptor events(epoll_create1(EPOLL_CLOEXEC));
  int daemonEvents = MHD_get_daemon_info(daemon_, MHD_DAEMON_INFO_EPOLL_FD)->epoll_fd;
  epoll_event watch{};
  watch.events = EPOLLIN;
  watch.data.fd = daemonEvents;
  epoll_ctl(events.Get(), EPOLL_CTL_ADD, daemonEvents, &watch);
  watch.data.fd = stop_.Get();
  epoll_ctl(events.Get(), EPOLL_CTL_ADD, stop_.Get(), &watch);
  for (;;) {
    int wait = -1;
    MHD_UNSIGNED_LONG_LONG daemonWait = 0;
    if (MHD_get_timeout(daemon_, &daemonWait) == MHD_YES)
      wait = static_cast<int>(std::min<MHD_UNSIGNED_LONG_LONG>(daemonWait, INT_MAX));
    // The sooner of the two times wins: with 5000 ms from the daemon and 1200 ms to the next late
    // request, the wait is 1200 ms. If neither has one, it stays -1 and blocks.
    int late = CloseLateConnections();
    if (late >= 0 && (wait < 0 || late < wait)) wait = late;
    epoll_event ready[2];
    int n = epoll_wait(events.Get(), ready, 2, wait);
    // An interrupted wait goes on to MHD_run with n at -1, which skips the loop over the events.
    if (n < 0 && errno != EINTR) break;
    for (int i = 0; i < n; ++i)
      if (ready[i].data.fd == stop_.Get()) return;
    // Also needed when the wait merely ran out, since the daemon applies its inactivity limit
    // during its turn.
    MHD_run(daemon_);
  }
}

// Nothing reads the counter back, so stop_ stays readable: a Stop before Run is not lost, and a
// later Run returns at its first wait.
void HttpServer::Stop() {
  std::uint64_t one = 1;
  [[maybe_unused]] ssize_t written = write(stop_.Get(), &one, sizeof one);
}

// Checks in order: header count (431), path escapes (400), route (404 or 405), body size (413). It
// also fills in request.path and pending.route for the steps that follow.
std::unique_ptr<HttpResponse> HttpServer::Refusal(PendingRequest& pending) {
  HttpRequest& request = pending.request;
  if (request.headers.size() > limits_.maxHeaders)
    return std::make_unique<HttpResponse>(HttpResponse::Text(431, "Too many header lines\n"));
  std::optional<std::string> path = DecodePath(pending.rawPath);
  if (!path) return std::make_unique<HttpResponse>(HttpResponse::Text(400, "Bad request\n"));
  request.path = std::move(*path);

  std::string allowed;
  for (const Route& route : routes_) {
    if (request.path.rfind(route.prefix, 0) != 0) continue;
    if (route.method != request.method) {
      if (allowed.find(route.method) == std::string::npos)
        allowed += (allowed.empty() ? "" : ", ") + route.method;
    } else if (!pending.route || route.prefix.size() > pending.route->prefix.size()) {
      // The longest prefix wins, and on a tie the route added first. With "/" and "/api/" for the
      // same method, "/api/x" goes to the second, 5 characters against 1.
      pending.route = &route;
    }
  }
  if (!pending.route) {
    if (allowed.empty())
      return std::make_unique<HttpResponse>(HttpResponse::Text(404, "Not found\n"));
    auto refusal = std::make_unique<HttpResponse>(HttpResponse::Text(405, "Not allowed\n"));
    refusal->Set("Allow", allowed);
    return refusal;
  }
  std::string_view length = request.Header("Content-Length");
  bool chunked = !request.Header("Transfer-Encoding").empty();
  std::size_t declared = 0;
  for (char c : length) declared = declared > SIZE_MAX / 10 ? SIZE_MAX : declared * 10 + (c - '0');
  // A chunked body declares no length, so it is refused here only where no body is allowed;
  // otherwise OnRequest counts it as it comes. A declared length equal to maxBody passes.
  if ((chunked || declared > 0) &&
      (pending.route->maxBody == 0 || declared > pending.route->maxBody))
    return std::make_unique<HttpResponse>(HttpResponse::Text(413, "Request body too large\n"));
  return nullptr;
}

bool HttpServer::Answer(MHD_Connection* connection, PendingRequest& pending,
                        HttpResponse response) {
  // The request is in; from here only the inactivity limit holds, until the answer is sent.
  const MHD_ConnectionInfo* info =
      MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
  if (info && info->socket_context) StopWaiting(*static_cast<Connection*>(info->socket_context));
  MHD_Response* answer = nullptr;
  if (response.file.IsOpen()) {
    answer = MHD_create_response_from_fd_at_offset64(response.length, response.file.Get(),
                                                     response.offset);
    if (answer) response.file.Release();  // MHD closes it with the answer
  } else {
    // Copied, because `response` is gone when this function returns, before the client has read
    // the answer.
    answer = MHD_create_response_from_buffer(response.body.size(), response.body.data(),
                                             MHD_RESPMEM_MUST_COPY);
  }
  if (!answer) return false;
  for (const auto& [name, value] : response.headers)
    MHD_add_response_header(answer, name.c_str(), value.c_str());
  enum MHD_Result queued =
      MHD_queue_response(connection, static_cast<unsigned>(response.status), answer);
  // Gives up only this function's reference; a queued answer is kept alive by the connection until
  // it is sent.
  MHD_destroy_response(answer);
  if (log_) {
    const HttpRequest& r = pending.request;
    log_->Push(EscapeForLog(r.method) + " " +
               EscapeForLog(r.path.empty() ? pending.rawPath : r.path) + " " +
               std::to_string(response.status) + " " + r.client);
  }
  return queued == MHD_YES;
}

// Each connection is added at the end with the current time of a clock that never goes back, so
// waiting_ stays sorted by `since`. Stopping first prevents a second entry.
void HttpServer::StartWaiting(Connection& connection) {
  StopWaiting(connection);
  connection.since = std::chrono::steady_clock::now();
  connection.place = waiting_.insert(waiting_.end(), &connection);
  connection.waiting = true;
}

void HttpServer::StopWaiting(Connection& connection) {
  // Makes a repeated call harmless; without it an iterator already erased would be erased again.
  if (!connection.waiting) return;
  waiting_.erase(connection.place);
  connection.waiting = false;
}

int HttpServer::CloseLateConnections() {
  auto now = std::chrono::steady_clock::now();
  while (!waiting_.empty()) {
    Connection& oldest = *waiting_.front();
    auto due = oldest.since + limits_.requestDeadline;
    // Rounded up, so that 0.4 ms left gives 1 and not 0, which would make Run spin until the
    // deadline. The list is sorted, so the first connection not yet due ends the search.
    if (due > now)
      return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(due - now).count());
    // Takes it off the list, or the loop would meet the same entry forever. The object itself
    // lives until OnConnection hears of the close.
    StopWaiting(oldest);
    // MHD sees the end of the stream at its next turn and closes the connection itself.
    if (oldest.fd >= 0) shutdown(oldest.fd, SHUT_RDWR);
  }
  return -1;
}

}  // namespace camins::http
