// emscripten_fetch implementation of the HTTP client; see FetchHttpClient.h. The error texts match
// the desktop client's where the browser tells as much; a browser hides why a request got no
// answer, so every such end reads as a failed connection.
#include "engine/web/FetchHttpClient.h"

#include <emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace camins {

using Clock = std::chrono::steady_clock;

struct FetchHttpClient::Transfer {
  emscripten_fetch_t* fetch = nullptr;
  std::shared_ptr<HttpResult> result;
  HttpOptions options;
  Clock::duration idle{};  // polled time since the last byte arrived
  Clock::duration age{};   // polled time since the transfer started
  bool settled = false;    // the browser ended the transfer, with an answer or without
  bool overCap = false;
  bool closing = false;  // being closed by us: the callbacks no longer count
  int status = 0;
  std::string statusText;
  std::string body;
  // What a POST sends; the browser reads them until the transfer ends.
  std::string sent;
  std::string contentType;
  const char* headers[3] = {"Content-Type", nullptr, nullptr};
};

namespace {

// The browser's own reading of an address, so that nothing it would refuse reaches the request.
EM_JS(int, camins_url_parses, (const char* url), {
  try {
    new URL(UTF8ToString(url));
    return 1;
  } catch (e) {
    return 0;
  }
});

// emscripten 3.1.6 does not abort the browser's request when a fetch is closed early, and its
// handlers would then write into freed memory: abort it first.
EM_JS(void, camins_abort_fetch, (unsigned id), {
  var xhr = Fetch.xhrs[id - 1];
  if (xhr) xhr.abort();
});

FetchHttpClient::Transfer* Of(emscripten_fetch_t* f) {
  auto* t = static_cast<FetchHttpClient::Transfer*>(f->userData);
  return t && !t->closing ? t : nullptr;
}

void OnProgress(emscripten_fetch_t* f) {
  FetchHttpClient::Transfer* t = Of(f);
  if (!t) return;
  t->idle = {};
  std::uint64_t cap = t->options.maxBodyBytes;
  if (f->totalBytes > cap || f->dataOffset + f->numBytes > cap) t->overCap = true;
}

// Called for a success and for an error alike; Poll() tells them apart by the status.
void OnEnd(emscripten_fetch_t* f) {
  FetchHttpClient::Transfer* t = Of(f);
  if (!t) return;
  t->settled = true;
  t->status = f->status;
  t->statusText.assign(f->statusText, strnlen(f->statusText, sizeof f->statusText));
  if (f->numBytes > t->options.maxBodyBytes) {
    t->overCap = true;
  } else if (f->data) {
    t->body.assign(f->data, static_cast<std::size_t>(f->numBytes));
  }
}

// The error text for an address that is not fetched at all, or empty when it may be fetched.
std::string Refusal(const std::string& url) {
  std::size_t colon = url.find("://");
  bool schemeOk = colon != std::string::npos && colon > 0 &&
                  std::all_of(url.begin(), url.begin() + colon, [](unsigned char c) {
                    return std::isalnum(c) || c == '+' || c == '-' || c == '.';
                  });
  if (!schemeOk || !camins_url_parses(url.c_str()))
    return "URL using bad/illegal format or missing URL";
  std::string scheme = url.substr(0, colon);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  if (scheme != "http" && scheme != "https") return "Protocol \"" + scheme + "\" not supported";
  return {};
}

}  // namespace

std::unique_ptr<HttpClient> CreateHttpClient(const HttpOptions& options) {
  return std::make_unique<FetchHttpClient>(options);
}

FetchHttpClient::FetchHttpClient(const HttpOptions& options) : lastPoll_(Clock::now()) {
  options_ = options;
}

FetchHttpClient::~FetchHttpClient() {
  while (!transfers_.empty()) {
    HttpResult& r = *transfers_.back()->result;
    if (!r.abandoned) {
      r.done = r.networkError = true;
      r.error = "Request cancelled: the HTTP client was closed";
    }
    Remove(*transfers_.back());
  }
}

HttpRequest FetchHttpClient::Get(const std::string& url) {
  return Start(url, nullptr, {});
}

HttpRequest FetchHttpClient::Post(const std::string& url, const std::string& body,
                                  const std::string& contentType) {
  return Start(url, &body, contentType);
}

HttpRequest FetchHttpClient::Start(const std::string& url, const std::string* body,
                                   const std::string& contentType) {
  auto result = std::make_shared<HttpResult>();
  result->url = url;
  if (std::string refusal = Refusal(url); !refusal.empty()) {
    result->done = result->networkError = true;
    result->error = refusal;
    return HttpRequest(result);
  }
  auto t = std::make_unique<Transfer>();
  t->result = result;
  t->options = options_;

  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, body ? "POST" : "GET");
  if (body) {
    t->sent = *body;
    t->contentType = contentType;
    t->headers[1] = t->contentType.c_str();
    attr.requestHeaders = t->headers;
    attr.requestData = t->sent.data();
    attr.requestDataSize = t->sent.size();
  }
  // Straight to memory, never from or into the fetch library's own IndexedDB cache.
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_REPLACE;
  attr.onsuccess = OnEnd;
  attr.onerror = OnEnd;
  attr.onprogress = OnProgress;
  attr.userData = t.get();
  t->fetch = emscripten_fetch(&attr, url.c_str());
  if (!t->fetch) {
    result->done = result->networkError = true;
    result->error = "Cannot start an HTTP transfer";
    return HttpRequest(result);
  }
  transfers_.push_back(std::move(t));
  return HttpRequest(result);
}

void FetchHttpClient::Poll() {
  Clock::time_point now = Clock::now();
  // A long wait between polls (a tab in the background) counts as one short frame: the server
  // cannot have been heard while nobody listened.
  Clock::duration elapsed =
      std::min<Clock::duration>(now - lastPoll_, std::chrono::milliseconds(250));
  lastPoll_ = now;

  for (std::size_t i = transfers_.size(); i-- > 0;) {
    Transfer& t = *transfers_[i];
    HttpResult& r = *t.result;
    if (r.abandoned) {
      Remove(t);
    } else if (t.overCap) {
      r.done = r.networkError = true;
      r.error = "Response body larger than " + std::to_string(t.options.maxBodyBytes) +
                " bytes from " + r.url;
      Remove(t);
    } else if (t.settled) {
      Finish(t);
      Remove(t);
    } else if ((t.idle += elapsed) >= t.options.stallTimeout) {
      r.done = r.networkError = true;
      r.error = StallError(t.options.stallTimeout, r.url);
      Remove(t);
    } else if ((t.age += elapsed) >= t.options.totalTimeout) {
      r.done = r.networkError = true;
      r.error = DeadlineError(t.options.totalTimeout, r.url);
      Remove(t);
    }
  }
}

void FetchHttpClient::Finish(Transfer& t) {
  HttpResult& r = *t.result;
  r.done = true;
  if (t.status == 0) {
    // Refused, unreachable, a failed certificate, or an answer the browser may not hand over.
    r.networkError = true;
    r.error = "Couldn't connect to server for " + r.url;
    return;
  }
  r.status = t.status;
  r.body = std::move(t.body);
  if (t.status >= 400) {
    r.httpError = true;
    // HTTP/2 has no reason phrases; HTTP/1.1, the classroom server's, always has one.
    r.error = t.statusText.empty() ? "HTTP error " + std::to_string(t.status)
                                   : "HTTP/1.1 " + std::to_string(t.status) + " " + t.statusText;
  }
}

void FetchHttpClient::Remove(Transfer& t) {
  t.closing = true;
  if (!t.settled) camins_abort_fetch(t.fetch->id);
  emscripten_fetch_close(t.fetch);
  auto it = std::find_if(transfers_.begin(), transfers_.end(),
                         [&](const std::unique_ptr<Transfer>& p) { return p.get() == &t; });
  if (it != transfers_.end()) transfers_.erase(it);
}

}  // namespace camins
