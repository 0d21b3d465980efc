// The answers of the studio's and the classes' APIs: JSON, never kept by a cache (what they carry
// is a teacher's drafts or pupils' progress), errors as {"error": "..."} in Catalan for the page.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "HttpResponse.h"

namespace camins::http {

HttpResponse JsonAnswer(int status, const nlohmann::ordered_json& body);
HttpResponse JsonError(int status, const std::string& catalan);

}  // namespace camins::http
