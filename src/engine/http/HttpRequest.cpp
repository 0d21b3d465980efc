// The caller's side of a GET request; see HttpRequest.h.
#include "engine/http/HttpRequest.h"

#include "engine/http/HttpClient.h"

namespace camins {

HttpRequest::HttpRequest() : result_(std::make_shared<HttpResult>()) {
  result_->done = true;
  result_->networkError = true;
  result_->error = "No request was made";
}

HttpRequest& HttpRequest::operator=(HttpRequest&& other) noexcept {
  if (this != &other) {
    Cancel();
    result_ = std::move(other.result_);
  }
  return *this;
}

void HttpRequest::Cancel() {
  // A moved-from handle holds nothing.
  if (!result_ || result_->done) return;
  result_->abandoned = true;
  result_->done = true;
  result_->networkError = true;
  result_->error = "Request cancelled";
}

std::string StallError(std::chrono::milliseconds stallTimeout, const std::string& url) {
  std::string seconds = std::to_string(stallTimeout.count() / 1000.0);
  seconds.erase(seconds.find_last_not_of('0') + 1);
  if (!seconds.empty() && seconds.back() == '.') seconds.pop_back();
  return "No data received for " + seconds + " s from " + url;
}

}  // namespace camins
