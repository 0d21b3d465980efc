// libcurl implementation of the HTTP client; see CurlHttpClient.h.
#include "engine/http/CurlHttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace camins {

using Clock = std::chrono::steady_clock;

// Poll and the libcurl callbacks work on this state. libcurl keeps raw pointers to the struct, its
// error buffer and its header list, so it must stay at one address until the easy handle is
// cleaned up; transfers_ holds it by pointer for that. It has no destructor for the handle or the
// list: whoever drops a Transfer frees both first.
struct CurlHttpClient::Transfer {
  CURL* easy = nullptr;
  std::shared_ptr<HttpResult> result;
  HttpOptions options;
  Clock::duration idle{};  // polled time since the last byte arrived
  Clock::duration age{};   // polled time since the transfer started
  std::string statusLine;  // the last "HTTP/..." line, redirects followed
  curl_slist* headers = nullptr;
  bool overCap = false;
  char errorBuffer[CURL_ERROR_SIZE] = {};
};

namespace {

CURLM* Multi(void* multi) {
  return static_cast<CURLM*>(multi);
}

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<CurlHttpClient::Transfer*>(user);
  std::size_t n = size * count;
  t->idle = {};
  // Checked here because a body of unannounced size is not stopped by libcurl's own limit.
  if (t->result->body.size() + n > t->options.maxBodyBytes) {
    // Returning fewer bytes than given makes libcurl abort with a write error; the flag lets
    // Finish report the real cause. A body of exactly the cap passes: with a cap of 1000 and 900
    // stored, 100 more fit and 101 do not.
    t->overCap = true;
    return 0;
  }
  t->result->body.append(data, n);
  return n;
}

std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<CurlHttpClient::Transfer*>(user);
  std::size_t n = size * count;
  t->idle = {};
  std::string line(data, n);
  if (line.rfind("HTTP/", 0) == 0) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' ')) {
      line.pop_back();
    }
    t->statusLine = line;
  }
  return n;
}

}  // namespace

std::unique_ptr<HttpClient> CreateHttpClient(const HttpOptions& options) {
  return std::make_unique<CurlHttpClient>(options);
}

CurlHttpClient::CurlHttpClient(const HttpOptions& options) : lastPoll_(Clock::now()) {
  options_ = options;
  // Reference counted by libcurl; every client holds one count.
  curl_global_init(CURL_GLOBAL_DEFAULT);
  multi_ = curl_multi_init();
}

// Unfinished requests are marked done, so that their holders do not wait for a Poll that will not
// come. Each easy handle leaves the multi handle before it is cleaned up, and its header list is
// freed after that, as libcurl uses the list until then.
CurlHttpClient::~CurlHttpClient() {
  for (auto& t : transfers_) {
    if (!t->result->abandoned) {
      t->result->done = true;
      t->result->networkError = true;
      t->result->error = "Request cancelled: the HTTP client was closed";
    }
    curl_multi_remove_handle(Multi(multi_), t->easy);
    curl_easy_cleanup(t->easy);
    curl_slist_free_all(t->headers);
  }
  transfers_.clear();
  if (multi_) curl_multi_cleanup(Multi(multi_));
  curl_global_cleanup();
}

HttpRequest CurlHttpClient::Get(const std::string& url) {
  return Start(url, nullptr, {});
}

HttpRequest CurlHttpClient::Post(const std::string& url, const std::string& body,
                                 const std::string& contentType) {
  return Start(url, &body, contentType);
}

// Sets up a transfer without waiting: the bytes move in Poll. A null body means GET. Failures to
// start come back as a request that is already done, not as an exception.
HttpRequest CurlHttpClient::Start(const std::string& url, const std::string* body,
                                  const std::string& contentType) {
  auto result = std::make_shared<HttpResult>();
  result->url = url;
  auto t = std::make_unique<Transfer>();
  t->result = result;
  t->options = options_;
  t->easy = curl_easy_init();
  if (!t->easy || !multi_) {
    result->done = result->networkError = true;
    result->error = "Cannot start an HTTP transfer";
    if (t->easy) curl_easy_cleanup(t->easy);
    return HttpRequest(result);
  }
  CURL* e = t->easy;
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
#if LIBCURL_VERSION_NUM >= 0x075500
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirects need their own limit, which keeps one from leading to a scheme other than these two.
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#else
  curl_easy_setopt(e, CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
  // A POST is sent once, to the address it names.
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, body ? 0L : 1L);
  if (body) {
    // The size must be set before the copy: libcurl then copies that many bytes, where it would
    // otherwise stop at the first zero byte. Copying lets the caller's body go once this returns.
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
    curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, body->c_str());
    t->headers = curl_slist_append(nullptr, ("Content-Type: " + contentType).c_str());
    // No "Expect: 100-continue" wait before a small body.
    t->headers = curl_slist_append(t->headers, "Expect:");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
  }
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(e, CURLOPT_USERAGENT, "Camins");
  // Refuses a body whose announced size is over the cap. The clamp keeps a cap beyond the range of
  // curl_off_t from turning negative in the cast.
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE,
                   static_cast<curl_off_t>(std::min<std::uint64_t>(
                       t->options.maxBodyBytes, std::numeric_limits<curl_off_t>::max())));
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
  curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
  if (curl_multi_add_handle(Multi(multi_), e) != CURLM_OK) {
    curl_easy_cleanup(e);
    curl_slist_free_all(t->headers);
    result->done = result->networkError = true;
    result->error = "Cannot start an HTTP transfer";
    return HttpRequest(result);
  }
  transfers_.push_back(std::move(t));
  return HttpRequest(result);
}

void CurlHttpClient::Poll() {
  Clock::time_point now = Clock::now();
  // A long wait between polls (the game paused or in the background) counts as one short frame:
  // the server cannot have been heard while nobody listened.
  Clock::duration elapsed =
      std::min<Clock::duration>(now - lastPoll_, std::chrono::milliseconds(250));
  lastPoll_ = now;
  // Time is added before the transfers run, so bytes that arrive in this poll set idle back to
  // zero ahead of the timeout test.
  for (auto& t : transfers_) t->idle += elapsed, t->age += elapsed;

  // Remove erases from transfers_, so the walk goes backwards and the indices still to visit stay
  // valid.
  for (std::size_t i = transfers_.size(); i-- > 0;) {
    if (transfers_[i]->result->abandoned) Remove(*transfers_[i]);
  }
  if (transfers_.empty()) return;

  int running = 0;
  curl_multi_perform(Multi(multi_), &running);
  int queued = 0;
  while (CURLMsg* msg = curl_multi_info_read(Multi(multi_), &queued)) {
    if (msg->msg != CURLMSG_DONE) continue;
    Transfer* t = nullptr;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
    // The result code is passed by value, as Finish removes the handle, which makes `msg` invalid.
    if (t) Finish(*t, msg->data.result);
  }

  // Runs after finished transfers are gone, so one that completed in this poll is not reported as
  // timed out. When both limits have passed, the stall is reported.
  for (std::size_t i = transfers_.size(); i-- > 0;) {
    Transfer& t = *transfers_[i];
    const bool stalled = t.idle >= t.options.stallTimeout;
    if (!stalled && t.age < t.options.totalTimeout) continue;
    HttpResult& r = *t.result;
    r.done = r.networkError = true;
    r.error = stalled ? StallError(t.options.stallTimeout, r.url)
                      : DeadlineError(t.options.totalTimeout, r.url);
    r.body.clear();
    Remove(t);
  }
}

void CurlHttpClient::Finish(Transfer& t, int curlCode) {
  HttpResult& r = *t.result;
  CURLcode code = static_cast<CURLcode>(curlCode);
  long status = 0;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  r.done = true;
  // Tested first, since a body stopped by OnBody arrives as a plain write error.
  if (t.overCap || code == CURLE_FILESIZE_EXCEEDED) {
    r.networkError = true;
    r.error = "Response body larger than " + std::to_string(t.options.maxBodyBytes) +
              " bytes from " + r.url;
    r.body.clear();
  } else if (code != CURLE_OK) {
    r.networkError = true;
    r.error = t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(code);
    r.body.clear();
  } else {
    r.status = static_cast<int>(status);
    // An answer of 400 or above is an HTTP error, not a network one, and keeps its body. A
    // redirect answered to a POST, such as 302, ends here as a status without an error.
    if (status >= 400) {
      r.httpError = true;
      r.error = t.statusLine.empty() ? "HTTP error " + std::to_string(status) : t.statusLine;
    }
  }
  // Must come last, because it destroys `t`, and `r` may go with it.
  Remove(t);
}

void CurlHttpClient::Remove(Transfer& t) {
  curl_multi_remove_handle(Multi(multi_), t.easy);
  curl_easy_cleanup(t.easy);
  curl_slist_free_all(t.headers);
  auto it = std::find_if(transfers_.begin(), transfers_.end(),
                         [&](const std::unique_ptr<Transfer>& p) { return p.get() == &t; });
  if (it != transfers_.end()) transfers_.erase(it);
}

}  // namespace camins
