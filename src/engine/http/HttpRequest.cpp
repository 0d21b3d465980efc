// The caller's side of a GET request; see HttpRequest.h.
#include "engine/http/HttpRequest.h"

#include "engine/http/HttpClient.h"

namespace camins {

// The result starts out done, so a loop that waits for IsDone() ends at once and the accessors
// have an object to read.
HttpRequest::HttpRequest() : result_(std::make_shared<HttpResult>()) {
  result_->done = true;
  result_->networkError = true;
  result_->error = "No request was made";
}

// The old request is cancelled before its result is let go, as no other handle could mark it
// abandoned later. Moving a handle onto itself must not cancel its own request.
HttpRequest& HttpRequest::operator=(HttpRequest&& other) noexcept {
  if (this != &other) {
    Cancel();
    result_ = std::move(other.result_);
  }
  return *this;
}

// A finished result stays as it is, so the destructor's call cannot overwrite an outcome already
// reached.
void HttpRequest::Cancel() {
  // A moved-from handle holds nothing.
  if (!result_ || result_->done) return;
  result_->abandoned = true;
  result_->done = true;
  result_->networkError = true;
  result_->error = "Request cancelled";
}

namespace {
// std::to_string gives six decimals: 1500 ms becomes "1.500000", then "1.5"; 30000 ms becomes
// "30.000000", "30." and then "30".
std::string Seconds(std::chrono::milliseconds duration) {
  std::string seconds = std::to_string(duration.count() / 1000.0);
  seconds.erase(seconds.find_last_not_of('0') + 1);
  if (!seconds.empty() && seconds.back() == '.') seconds.pop_back();
  return seconds;
}
}  // namespace

std::string StallError(std::chrono::milliseconds stallTimeout, const std::string& url) {
  return "No data received for " + Seconds(stallTimeout) + " s from " + url;
}

std::string DeadlineError(std::chrono::milliseconds totalTimeout, const std::string& url) {
  return "Not done within " + Seconds(totalTimeout) + " s: " + url;
}

}  // namespace camins
