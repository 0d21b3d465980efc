// JSON mapping of the stored progress record. Strict on input: a hand-edited save that misspells
// a member or overflows an integer is refused with a message, never half taken over.
#include "state/PlayerDataJson.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "engine/base/GameError.h"

namespace camins {

namespace {

using OrderedJson = nlohmann::ordered_json;
using Json = nlohmann::json;

// The names FromJson accepts. A new member has to be added here as well as in ToJson and FromJson,
// or a text that ToJson wrote would be refused as having an unknown member.
const char* const kMembers[] = {"playerPoint", "nCorrectAnswers", "haveProgress", "timeLimit",
                                "soundON",     "repeatSound",     "tutorialsEnd"};

template <class T>
OrderedJson ArrayToJson(const NullableArray<T>& a) {
  // An absent array becomes null and an empty one becomes [], so ArrayFrom can tell the two apart
  // again.
  if (!a) return nullptr;
  OrderedJson out = OrderedJson::array();
  // Copying each element into a T matters for bool: std::vector<bool> hands out proxy objects, and
  // the copy turns them into plain booleans.
  for (T v : *a) out.push_back(v);
  return out;
}

const Json& Member(const Json& root, const char* name) {
  auto it = root.find(name);
  if (it == root.end()) throw GameError(std::string("member '") + name + "' is missing");
  return *it;
}

bool BooleanFrom(const Json& v, const std::string& where) {
  if (!v.is_boolean()) throw GameError(where + " must be true or false");
  return v.get<bool>();
}

// The parser stores non-negative integers as unsigned and negative ones as signed, hence the two
// branches. 2147483648 fails the first and is kept out of the second; -5 passes the second. A
// number written as 1.0 is a float and is refused.
std::int32_t Int32From(const Json& v, const std::string& where) {
  constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  if (v.is_number_unsigned() && v.get<std::uint64_t>() <= std::uint64_t{kMax})
    return static_cast<std::int32_t>(v.get<std::uint64_t>());
  if (v.is_number_integer() && !v.is_number_unsigned()) {
    const auto i = v.get<std::int64_t>();
    if (i >= kMin && i <= kMax) return static_cast<std::int32_t>(i);
  }
  throw GameError(where + " must be a 32-bit integer");
}

template <class T, class Convert>
NullableArray<T> ArrayFrom(const Json& root, const char* name, Convert convert) {
  const Json& v = Member(root, name);
  if (v.is_null()) return std::nullopt;
  if (!v.is_array()) throw GameError(std::string("member '") + name + "' must be an array or null");
  std::vector<T> out;
  out.reserve(v.size());
  // The element's place goes into the message, so a bad fourth value is reported as
  // playerPoint[3].
  for (std::size_t i = 0; i < v.size(); ++i)
    out.push_back(convert(v[i], std::string(name) + "[" + std::to_string(i) + "]"));
  return out;
}

}  // namespace

std::string PlayerDataJson::ToJson(const PlayerDataForSerialization& data) {
  // The ordered JSON type keeps insertion order, so the order of these assignments is the order in
  // the text.
  OrderedJson out = OrderedJson::object();
  out["playerPoint"] = ArrayToJson(data.playerPoint);
  out["nCorrectAnswers"] = ArrayToJson(data.nCorrectAnswers);
  out["haveProgress"] = ArrayToJson(data.haveProgress);
  out["timeLimit"] = data.timeLimit;
  out["soundON"] = data.soundON;
  out["repeatSound"] = data.repeatSound;
  out["tutorialsEnd"] = ArrayToJson(data.tutorialsEnd);
  return out.dump();
}

PlayerDataForSerialization PlayerDataJson::FromJson(const std::string& text) {
  Json root;
  try {
    root = Json::parse(text);
  } catch (const Json::parse_error& e) {
    // Rethrown as GameError so that a caller handles syntax errors and wrong members alike.
    throw GameError(std::string("not valid JSON: ") + e.what());
  }
  if (!root.is_object()) throw GameError("the JSON is not an object");
  // Unknown names are looked for before missing ones, so a misspelled member is reported by the
  // name that was typed.
  for (const auto& item : root.items()) {
    bool known = false;
    for (const char* m : kMembers) known = known || item.key() == m;
    if (!known) throw GameError("unknown member '" + item.key() + "'");
  }
  // Filled as a local value: an exception from a later member discards what was read before it.
  PlayerDataForSerialization data;
  data.playerPoint = ArrayFrom<std::int32_t>(root, "playerPoint", Int32From);
  data.nCorrectAnswers = ArrayFrom<std::int32_t>(root, "nCorrectAnswers", Int32From);
  data.haveProgress = ArrayFrom<bool>(root, "haveProgress", BooleanFrom);
  data.timeLimit = BooleanFrom(Member(root, "timeLimit"), "member 'timeLimit'");
  data.soundON = BooleanFrom(Member(root, "soundON"), "member 'soundON'");
  data.repeatSound = BooleanFrom(Member(root, "repeatSound"), "member 'repeatSound'");
  data.tutorialsEnd = ArrayFrom<bool>(root, "tutorialsEnd", BooleanFrom);
  return data;
}

}  // namespace camins
