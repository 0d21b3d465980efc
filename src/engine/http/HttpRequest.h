// A GET request as its caller sees it: polled once per frame until done, then read. The client
// fills the shared result; dropping the handle before the end cancels the transfer.
#pragma once

#include <memory>
#include <span>
#include <string>

namespace camins {

// What a transfer ended with. Written only by the HTTP client implementation.
struct HttpResult {
  std::string url;
  bool done = false;
  bool networkError = false;  // no answer: refused, unreachable, stalled, too large, cancelled
  bool httpError = false;     // an answer with status 400 or higher
  int status = 0;             // 0 when there was no answer
  std::string error;          // why it failed, for the log
  std::string body;
  bool abandoned = false;  // set by the handle; the client then ends the transfer
};

class HttpRequest {
 public:
  // A handle with no request behind it reads as a failed one.
  HttpRequest();
  explicit HttpRequest(std::shared_ptr<HttpResult> result) : result_(std::move(result)) {}
  HttpRequest(HttpRequest&& other) noexcept = default;
  HttpRequest& operator=(HttpRequest&& other) noexcept;
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;
  ~HttpRequest() { Cancel(); }

  bool IsDone() const { return result_->done; }
  bool IsNetworkError() const { return result_->networkError; }
  bool IsHttpError() const { return result_->httpError; }
  bool Failed() const { return IsNetworkError() || IsHttpError(); }
  int Status() const { return result_->status; }
  const std::string& Error() const { return result_->error; }
  const std::string& Url() const { return result_->url; }

  // The body as UTF-8 text, or as bytes (pictures, sounds).
  const std::string& Text() const { return result_->body; }
  std::span<const unsigned char> Bytes() const {
    return {reinterpret_cast<const unsigned char*>(result_->body.data()), result_->body.size()};
  }

  // Ends an unfinished transfer at the client's next poll; the handle reads as cancelled.
  void Cancel();

 private:
  std::shared_ptr<HttpResult> result_;
};

}  // namespace camins
