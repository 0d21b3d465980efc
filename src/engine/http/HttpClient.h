// The HTTP client seam: GET and POST requests polled once per frame, without threads or blocking
// calls. The desktop build implements it on libcurl; a web build swaps in the browser's fetch.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "engine/http/HttpRequest.h"

namespace camins {

struct HttpOptions {
  // A larger body ends the transfer as a network error.
  std::size_t maxBodyBytes = std::size_t{32} << 20;
  // A transfer that receives no byte for this long ends as a network error, so that a server
  // that accepts and never answers cannot hold a loading screen forever.
  std::chrono::milliseconds stallTimeout{30000};
  // A transfer still under way this long after it started ends as a network error, however
  // steadily it trickles: one byte a second never stalls.
  std::chrono::milliseconds totalTimeout{60000};
};

class HttpClient {
 public:
  virtual ~HttpClient() = default;

  // Starts a GET; only http and https addresses are fetched, TLS certificates are verified.
  // The options in force now apply to this request.
  virtual HttpRequest Get(const std::string& url) = 0;
  // Starts a POST of `body` with that content type; redirects are not followed.
  virtual HttpRequest Post(const std::string& url, const std::string& body,
                           const std::string& contentType) = 0;

  // Moves every transfer on without waiting; the per-frame scheduler calls it once per frame.
  virtual void Poll() = 0;

  // Transfers still under way.
  virtual std::size_t ActiveCount() const = 0;

  HttpOptions& Options() { return options_; }

 protected:
  HttpOptions options_;
};

// The error texts of a transfer that stalled or ran out of time, the same for every
// implementation.
std::string StallError(std::chrono::milliseconds stallTimeout, const std::string& url);
std::string DeadlineError(std::chrono::milliseconds totalTimeout, const std::string& url);

// The platform's implementation.
std::unique_ptr<HttpClient> CreateHttpClient(const HttpOptions& options = {});

}  // namespace camins
