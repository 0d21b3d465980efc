// The HTTP client on libcurl's multi interface: every transfer is moved on by Poll(), with zero
// waiting, so the frame loop never blocks.
#pragma once

#include <chrono>
#include <memory>
#include <vector>

#include "engine/http/HttpClient.h"

namespace camins {

class CurlHttpClient : public HttpClient {
 public:
  explicit CurlHttpClient(const HttpOptions& options = {});
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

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
  void Finish(Transfer& transfer, int curlCode);
  void Remove(Transfer& transfer);

  void* multi_ = nullptr;  // CURLM*, kept out of the header
  std::vector<std::unique_ptr<Transfer>> transfers_;
  std::chrono::steady_clock::time_point lastPoll_;
};

}  // namespace camins
