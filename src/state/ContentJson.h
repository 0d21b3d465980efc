// The quiz content's JSON form: mapping onto the records by member name, and writing them back
// with their members in record order (arrays last, which the server layout relies on).
#pragma once

#include <nlohmann/json.hpp>

#include "engine/formats/JsonFields.h"
#include "state/Quizes.h"

namespace camins {

void MapFields(JsonFields& fields, Answers& answer);
void MapFields(JsonFields& fields, Questions& question);
void MapFields(JsonFields& fields, Quiz& quiz);
void MapFields(JsonFields& fields, Quizes& content);

nlohmann::ordered_json ToJson(const Answers& answer);
nlohmann::ordered_json ToJson(const Questions& question);
nlohmann::ordered_json ToJson(const Quiz& quiz);
nlohmann::ordered_json ToJson(const Quizes& content);

}  // namespace camins
