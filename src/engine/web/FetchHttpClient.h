// The HTTP client of the web build, on emscripten's fetch (the browser's XMLHttpRequest): the
// browser moves the transfers on between frames and Poll() hands their ends to the callers.
#pragma once

#include <chrono>
#include <memory>
#include <vector>

#include "engine/http/HttpClient.h"

namespace camins {

class FetchHttpClient : public HttpClient {
 public:
  explicit FetchHttpClient(const HttpOptions& options = {});
  ~FetchHttpClient() override;
  FetchHttpClient(const FetchHttpClient&) = delete;
  FetchHttpClient& operator=(const FetchHttpClient&) = delete;

  HttpRequest Get(const std::string& url) override;
  HttpRequest Post(const std::string& url, const std::string& body,
                   const std::string& contentType) override;
  void Poll() override;
  std::size_t ActiveCount() const override { return transfers_.size(); }

  struct Transfer;

 private:
  // A POST when `body` is given.
  HttpRequest Start(const std::string& url, const std::string* body,
                    const std::string& contentType);
  void Finish(Transfer& transfer);
  void Remove(Transfer& transfer);

  std::vector<std::unique_ptr<Transfer>> transfers_;
  std::chrono::steady_clock::time_point lastPoll_;
};

}  // namespace camins
