/*
 * Converts progress posts and single stamped records to JSON text and back. Both forms share
 * RecordJson and RecordFrom, which pass the inner record through PlayerDataJson so that its member
 * rules live in one place. Reading builds a local value, checks types and ranges on the way and
 * returns it once the whole text has passed; a violation ends in a GameError.
 */
#include "state/ProgressJson.h"

#include <nlohmann/json.hpp>

#include "engine/base/GameError.h"
#include "state/PlayerDataJson.h"

namespace camins {

namespace {

using Json = nlohmann::json;

// The reference points into `object`, which must outlive it. A member that is null counts as
// present.
const Json& Need(const Json& object, const char* name) {
  auto it = object.find(name);
  if (it == object.end()) throw GameError(std::string("'") + name + "' is missing");
  return *it;
}

// Both bounds are inclusive, and `high` must not be negative because it is cast to unsigned below.
std::int64_t IntIn(const Json& object, const char* name, std::int64_t low, std::int64_t high) {
  const Json& v = Need(object, name);
  if (!v.is_number_integer()) throw GameError(std::string("'") + name + "' must be an integer");
  // Tested before the signed read, where a value above the signed 64-bit range would wrap: 2^64 -
  // 1 would come out as -1.
  if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(high))
    throw GameError(std::string("'") + name + "' is out of range");
  std::int64_t i = v.get<std::int64_t>();
  if (i < low || i > high) throw GameError(std::string("'") + name + "' is out of range");
  return i;
}

Json RecordJson(const StampedRecord& record) {
  // Parsing the text again nests the record as an object; inserted directly it would become a
  // quoted string.
  return Json{{"savedAt", record.savedAt},
              {"record", Json::parse(PlayerDataJson::ToJson(record.data))}};
}

StampedRecord RecordFrom(const Json& j) {
  if (!j.is_object()) throw GameError("the record is not an object");
  StampedRecord out;
  out.savedAt = IntIn(j, "savedAt", 0, std::int64_t{1} << 40);
  const Json& data = Need(j, "record");
  // Turned back into text because PlayerDataJson reads text; its checks for unknown, missing and
  // mistyped members then apply here too.
  out.data = PlayerDataJson::FromJson(data.dump());
  // Integer and boolean arrays have different types, so they need separate loops. Absent arrays
  // pass; 2200 values are accepted and 2201 refused.
  for (const auto* a : {&out.data.playerPoint, &out.data.nCorrectAnswers})
    if (*a && (*a)->size() > ProgressJson::kMaxRecordValues)
      throw GameError("the record is too long");
  for (const auto* a : {&out.data.haveProgress, &out.data.tutorialsEnd})
    if (*a && (*a)->size() > ProgressJson::kMaxRecordValues)
      throw GameError("the record is too long");
  return out;
}

// Capital letters are refused as well, so a uid has one spelling and can be compared as plain
// text.
bool IsUid(const std::string& s) {
  if (s.empty() || s.size() > 64) return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

}  // namespace

std::string ProgressJson::ToJson(const ProgressPost& post) {
  Json out{{"pupil", post.pupil}};
  // An absent record is left out; FromJson reads a missing member and a null one alike.
  if (post.record) out["record"] = RecordJson(*post.record);
  Json results = Json::array();
  for (const QuizResult& r : post.results) {
    Json answers = Json::array();
    for (const AnswerOutcome& a : r.answers)
      answers.push_back(Json{{"question", a.question}, {"wrong", a.wrong}});
    results.push_back(Json{{"uid", r.uid},
                           {"module", r.module},
                           {"point", r.point},
                           {"subject", r.subject},
                           {"score", r.score},
                           {"questions", r.questions},
                           {"seconds", r.seconds},
                           {"playedAt", r.playedAt},
                           {"answers", std::move(answers)}});
  }
  // Written even when empty, because FromJson requires the list.
  out["results"] = std::move(results);
  if (!post.resets.empty()) out["resets"] = post.resets;
  // Question texts may hold bytes that are not valid UTF-8. With this handler they become
  // replacement characters, where the default would throw and lose the whole post.
  return out.dump(-1, ' ', false, Json::error_handler_t::replace);
}

ProgressPost ProgressJson::FromJson(const std::string& text) {
  // The last argument turns off parse exceptions; bad text gives a discarded value, tested on the
  // next line.
  Json root = Json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) throw GameError("not a JSON object");
  ProgressPost post;
  // A pupil of 0, the default in ProgressPost, is refused.
  post.pupil = IntIn(root, "pupil", 1, std::int64_t{1} << 53);
  if (auto it = root.find("record"); it != root.end() && !it->is_null())
    post.record = RecordFrom(*it);
  const Json& results = Need(root, "results");
  if (!results.is_array()) throw GameError("'results' must be a list");
  if (results.size() > kMaxResults) throw GameError("too many results in one post");
  for (const Json& r : results) {
    if (!r.is_object()) throw GameError("a result is not an object");
    QuizResult q;
    const Json& uid = Need(r, "uid");
    if (!uid.is_string() || !IsUid(uid.get<std::string>()))
      throw GameError("a result's 'uid' must be 1 to 64 hex digits");
    q.uid = uid.get<std::string>();
    q.module = static_cast<std::int32_t>(IntIn(r, "module", 0, 999));
    q.point = static_cast<std::int32_t>(IntIn(r, "point", 0, 999));
    q.subject = static_cast<std::int32_t>(IntIn(r, "subject", 0, 99));
    q.questions = static_cast<std::int32_t>(IntIn(r, "questions", 0, 1000));
    // `questions` has to be read first, as it is the upper limit here: with 10 questions a score
    // of 11 is refused.
    q.score = static_cast<std::int32_t>(IntIn(r, "score", 0, q.questions));
    q.seconds = static_cast<std::int32_t>(IntIn(r, "seconds", 0, 24 * 3600));
    q.playedAt = IntIn(r, "playedAt", 0, std::int64_t{1} << 40);
    // Unlike the record, the answers may be missing but not null.
    if (auto it = r.find("answers"); it != r.end()) {
      if (!it->is_array() || it->size() > kMaxAnswers)
        throw GameError("a result's 'answers' must be a list of at most 100");
      for (const Json& a : *it) {
        if (!a.is_object() || !Need(a, "question").is_string() || !Need(a, "wrong").is_boolean())
          throw GameError("an answer needs a 'question' text and a 'wrong' flag");
        std::string question = a["question"].get<std::string>();
        // Counts bytes, not characters: an accented letter takes two or more in UTF-8.
        if (question.size() > kMaxQuestionBytes) throw GameError("a question text is too long");
        q.answers.push_back({std::move(question), a["wrong"].get<bool>()});
      }
    }
    post.results.push_back(std::move(q));
  }
  if (auto it = root.find("resets"); it != root.end()) {
    if (!it->is_array() || it->size() > 1000) throw GameError("'resets' must be a short list");
    for (const Json& m : *it) {
      // An unsigned value too big for 64 signed bits wraps to a negative one here, so it is
      // refused too.
      if (!m.is_number_integer() || m.get<std::int64_t>() < 0 || m.get<std::int64_t>() > 999)
        throw GameError("'resets' holds module numbers");
      post.resets.push_back(m.get<std::int32_t>());
    }
  }
  return post;
}

std::string ProgressJson::RecordToJson(const StampedRecord& record) {
  return RecordJson(record).dump();
}

StampedRecord ProgressJson::RecordFromJson(const std::string& text) {
  Json root = Json::parse(text, nullptr, false);
  if (root.is_discarded()) throw GameError("not JSON");
  // RecordFrom itself refuses JSON that is not an object.
  return RecordFrom(root);
}

}  // namespace camins
