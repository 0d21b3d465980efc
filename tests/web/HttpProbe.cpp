// The web build's HTTP client in a real browser: each case's request runs to its end through the
// browser's frame callback, and one JSON line per case goes to the console for http.test.js.
// Addresses come from the page's query: ?base=URL (this page's server) &other=URL (the test's own
// server, for a 500 and a server that never answers) &refused=URL (a port nobody listens on).
#include <emscripten.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/http/HttpClient.h"

using namespace camins;

namespace {

// One parameter of the page's address, in memory the caller frees.
EM_JS(char*, camins_query, (const char* name), {
  var v = new URLSearchParams(location.search).get(UTF8ToString(name)) || "";
  var n = lengthBytesUTF8(v) + 1;
  var p = _malloc(n);
  stringToUTF8(v, p, n);
  return p;
});

std::string Query(const char* name) {
  char* value = camins_query(name);
  std::string out = value ? value : "";
  std::free(value);
  return out;
}

struct Case {
  std::string name;
  std::function<HttpRequest(HttpClient&)> start;
  std::size_t maxBodyBytes = std::size_t{32} << 20;
  bool dropClient = false;  // the client is closed while the request runs
};

struct Probe {
  std::unique_ptr<HttpClient> client = CreateHttpClient();
  std::vector<Case> cases;
  std::size_t next = 0;
  HttpRequest running;
  bool started = false;
  int polls = 0;
};

void Report(const std::string& name, const HttpRequest& r) {
  nlohmann::json line = {{"case", name},
                         {"done", r.IsDone()},
                         {"networkError", r.IsNetworkError()},
                         {"httpError", r.IsHttpError()},
                         {"status", r.Status()},
                         {"error", r.Error()},
                         {"bytes", r.Text().size()},
                         {"start", r.Text().substr(0, 40)}};
  std::printf("http-probe %s\n",
              line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
}

void Step(void* arg) {
  auto& p = *static_cast<Probe*>(arg);
  if (p.next == p.cases.size()) {
    std::printf("http-probe done\n");
    emscripten_cancel_main_loop();
    return;
  }
  Case& c = p.cases[p.next];
  if (!p.started) {
    p.client = CreateHttpClient();
    p.client->Options().stallTimeout = std::chrono::milliseconds(300);
    p.client->Options().maxBodyBytes = c.maxBodyBytes;
    p.running = c.start(*p.client);
    p.started = true;
    p.polls = 0;
  }
  if (c.dropClient && ++p.polls == 2) p.client.reset();
  if (p.client) p.client->Poll();
  if (!p.running.IsDone()) return;
  Report(c.name, p.running);
  p.running = HttpRequest();
  p.started = false;
  ++p.next;
}

}  // namespace

int main() {
  // main() never returns under the browser's frame callback, so this outlives every frame.
  Probe probe;
  std::string base = Query("base"), other = Query("other"), refused = Query("refused");
  auto get = [](std::string url) { return [url](HttpClient& c) { return c.Get(url); }; };
  probe.cases = {
      {"text", get(base + "cicle-inicial/quizes.txt")},
      {"picture", get(base + "cicle-inicial/pictures/comptar-3-pomes.png")},
      {"missing", get(base + "no-such-file.json")},
      {"server-fault", get(other + "fault")},
      {"refused", get(refused + "content.json")},
      {"ftp", get("ftp://127.0.0.1/x")},
      {"file", get("file:///etc/hostname")},
      {"not-a-url", get("not a url at all")},
      {"empty", get("")},
      {"unparsable", get("http://[::1/")},
      {"stall", get(other + "silent")},
      {"over-cap", get(other + "large"), 1000},
      {"cancelled",
       [base](HttpClient& c) {
         HttpRequest r = c.Get(base + "cicle-inicial/quizes.txt");
         r.Cancel();
         return r;
       }},
      {"client-closed", get(other + "silent"), std::size_t{32} << 20, true},
  };
  emscripten_set_main_loop_arg(Step, &probe, 0, true);
  return 0;
}
