// The caller's side of a GET request; see HttpRequest.h.
#include "platform/HttpRequest.h"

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

}  // namespace camins
