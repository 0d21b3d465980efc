#include "JsonAnswer.h"

namespace camins::http {

HttpResponse JsonAnswer(int status, const nlohmann::ordered_json& body) {
  HttpResponse r;
  r.status = status;
  // Texts that are not UTF-8 are written with replacement characters rather than refused.
  r.body = body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  r.Set("Content-Type", "application/json; charset=utf-8");
  r.Set("Cache-Control", "no-store");
  return r;
}

HttpResponse JsonError(int status, const std::string& catalan) {
  return JsonAnswer(status, nlohmann::ordered_json{{"error", catalan}});
}

}  // namespace camins::http
