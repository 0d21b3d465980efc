/*
 * Answers a school's requests about its classes: teachers edit classes and pupils and read
 * results, tablets fetch their class and post progress. Route ties each path prefix to a handler
 * and a gate. Both handlers cut the rest of the path into segments, find the class from the first
 * one, then choose the action by method, segment count and name. The helpers before them turn
 * request bodies into checked values and stored data into JSON. Classes, pupils and results live
 * in the store, which the object owns; CodeGate also uses a record of wrong codes per client.
 */
#include "ClassApi.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>

#include "ClassCode.h"
#include "QrSvg.h"
#include "ResultsCsv.h"
#include "engine/base/GameError.h"
#include "server/JsonAnswer.h"
#include "state/ProgressJson.h"
#include "state/PupilAvatars.h"

namespace camins::tool {

using Json = nlohmann::ordered_json;
using http::HttpRequest;
using http::HttpResponse;

namespace {

HttpResponse Reply(int status, const Json& body) {
  return http::JsonAnswer(status, body);
}
HttpResponse Error(int status, const std::string& catalan) {
  return http::JsonError(status, catalan);
}

// Empty pieces are dropped, so "/3//pupils/" gives "3" and "pupils", and "" or "/" gives nothing.
// Handlers can go by the number of segments whatever the extra slashes.
std::vector<std::string> Segments(const std::string& path) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (end > start) out.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

// Digits only, so no sign or space gets through, and at most 15 of them, which always fit in 64
// bits: `stoll` can't throw here.
std::optional<std::int64_t> Id(const std::string& s) {
  if (s.empty() || s.size() > 15 || s.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  return std::stoll(s);
}

// A name as a teacher types it: trimmed, 1 to kMaxNameBytes bytes of UTF-8, no control
// characters (so it can never break a log line, a CSV row or a label).
std::optional<std::string> CleanName(const Json& body, const char* member) {
  if (!body.is_object() || !body.contains(member) || !body[member].is_string()) return std::nullopt;
  std::string name = body[member].get<std::string>();
  auto space = [](unsigned char c) { return c == ' ' || c == '\t'; };
  while (!name.empty() && space(name.back())) name.pop_back();
  std::size_t lead = 0;
  while (lead < name.size() && space(name[lead])) ++lead;
  name.erase(0, lead);
  // Measured after trimming, so spaces around a name don't count against it and a name of spaces
  // alone is refused as empty.
  if (name.empty() || name.size() > ClassApi::kMaxNameBytes) return std::nullopt;
  // Bytes of 0x80 and more pass here, as they belong to accented letters; whether they form valid
  // UTF-8 is decided by the dump below.
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7f) return std::nullopt;
  // Valid UTF-8 only: nlohmann refuses to dump anything else.
  try {
    (void)Json(name).dump();
  } catch (const Json::type_error&) {
    return std::nullopt;
  }
  return name;
}

// The number is checked at 64 bits and narrowed only afterwards, so a large one can't wrap round
// to a valid drawing.
std::optional<std::int32_t> AvatarOf(const Json& body) {
  if (!body.is_object() || !body.contains("avatar") || !body["avatar"].is_number_integer())
    return std::nullopt;
  std::int64_t a = body["avatar"].get<std::int64_t>();
  if (!PupilAvatars::Valid(a)) return std::nullopt;
  return static_cast<std::int32_t>(a);
}

Json ClassJson(const SchoolClass& c) {
  return Json{{"id", c.id}, {"name", c.name}, {"code", c.code}, {"pupils", c.pupils}};
}

Json PupilJson(const Pupil& p) {
  return Json{{"id", p.id}, {"name", p.name}, {"avatar", p.avatar}};
}

Json ResultJson(const StoredResult& s) {
  const QuizResult& r = s.result;
  return Json{{"pupil", s.pupil},         {"uid", r.uid},         {"module", r.module},
              {"point", r.point},         {"subject", r.subject}, {"score", r.score},
              {"questions", r.questions}, {"seconds", r.seconds}, {"playedAt", r.playedAt}};
}

// 0 not passed, 1 passed, 2 perfect, as the map marks a point; null when no play says how many
// questions the point asks.
Json StateOf(std::int32_t score, std::int32_t questions) {
  // For 7 questions, 7 right gives 2, 4 gives 1 (8 >= 7) and 3 gives 0 (6 < 7). Doubling the score
  // avoids rounding half of an odd number. A score above the count, possible when the best play
  // and the latest asked different numbers, is perfect too.
  if (questions <= 0) return nullptr;
  if (score >= questions) return 2;
  return score * 2 >= questions ? 1 : 0;
}

// The grid's row of one pupil: per point played, the best score of the record and of the results.
Json GridRow(const Pupil& pupil, const std::optional<StampedRecord>& record,
             const std::vector<StoredResult>& results, std::int32_t pointsPerModule) {
  // The best score of a point, with the number of questions and the time of its latest play. Zero
  // in the last two means that no result has told them.
  struct Cell {
    std::int32_t score = 0;
    std::int32_t questions = 0;
    std::int64_t last = 0;
  };
  // Ordered by module and then point, which is also the order of the points in the answer.
  std::map<std::pair<std::int32_t, std::int32_t>, Cell> cells;
  std::int64_t last = record ? record->savedAt : 0;
  for (const StoredResult& s : results) {
    // The list holds the whole class's results, read once for all rows, so each row picks out its
    // own pupil's.
    if (s.pupil != pupil.id) continue;
    Cell& c = cells[{s.result.module, s.result.point}];
    c.score = std::max(c.score, s.result.score);
    // `>=` lets a play stamped 0 still give its number of questions, since `last` starts at 0; of
    // two plays with the same time, the later in the list counts.
    if (s.result.playedAt >= c.last) {
      c.questions = s.result.questions;
      c.last = s.result.playedAt;
    }
    last = std::max(last, s.result.playedAt);
  }
  if (record && record->data.nCorrectAnswers) {
    const auto& scores = *record->data.nCorrectAnswers;
    for (std::size_t i = 0; i < scores.size(); ++i) {
      // A zero in the record doesn't show that the point was played, so it makes no cell. A play
      // that scored 0 still has one, from the results above.
      if (scores[i] <= 0) continue;
      // The record keeps its scores in one flat list, module after module: with 22 points each,
      // index 47 is module 2, point 3, both counted from 0. `pointsPerModule` must not be 0.
      auto key = std::make_pair(static_cast<std::int32_t>(i / pointsPerModule),
                                static_cast<std::int32_t>(i % pointsPerModule));
      Cell& c = cells[key];
      // Only the score can rise here. A point known from the record alone keeps 0 questions and no
      // time, so its state and its last play are null.
      c.score = std::max(c.score, scores[i]);
    }
  }
  Json points = Json::array();
  for (const auto& [key, c] : cells) {
    points.push_back(Json{{"module", key.first},
                          {"point", key.second},
                          {"score", c.score},
                          {"questions", c.questions},
                          {"state", StateOf(c.score, c.questions)},
                          {"lastPlayed", c.last ? Json(c.last) : Json(nullptr)}});
  }
  Json row = PupilJson(pupil);
  row["lastPlayed"] = last ? Json(last) : Json(nullptr);
  row["points"] = std::move(points);
  return row;
}

}  // namespace

// Takes over the store, which must not be null: the handlers use it without checking.
ClassApi::ClassApi(std::unique_ptr<ClassStore> store, http::HttpServer::Gate teacherGate)
    : store_(std::move(store)), teacherGate_(std::move(teacherGate)) {}

// The handlers hold `this`, so the object must stay alive, at the same address, for as long as the
// server can call them.
void ClassApi::Route(http::HttpServer& server) {
  auto teacher = [this](const HttpRequest& r) { return Teacher(r); };
  server.Handle("GET", kTeacherPrefix, teacher, 0, teacherGate_);
  server.Handle("POST", kTeacherPrefix, teacher, kMaxEditBody, teacherGate_);
  auto tablet = [this](const HttpRequest& r) { return Tablet(r); };
  auto gate = [this](const HttpRequest& r) { return CodeGate(r); };
  server.Handle("GET", kTabletPrefix, tablet, 0, gate);
  server.Handle("POST", kTabletPrefix, tablet, kMaxProgressBody, gate);
}

// Without a segment the request is about the list of classes; with one or more, the first is a
// class number, checked before anything else, so every action below can count on `cls`.
HttpResponse ClassApi::Teacher(const HttpRequest& request) {
  std::vector<std::string> s = Segments(request.path.substr(std::string(kTeacherPrefix).size()));
  const bool get = request.method == "GET";
  // Every POST needs a JSON body, even `delete` and `remove`, which don't look at it: `{}` is
  // enough for those.
  Json body = get ? Json() : Json::parse(request.body, nullptr, false);
  if (!get && body.is_discarded()) return Error(400, "el cos no és JSON");

  if (s.empty()) {
    if (get) {
      Json list = Json::array();
      for (const SchoolClass& c : store_->Classes()) list.push_back(ClassJson(c));
      return Reply(200, Json{{"classes", std::move(list)}});
    }
    std::optional<std::string> name = CleanName(body, "name");
    if (!name) return Error(400, "el nom de la classe ha de tenir d'1 a 60 caràcters");
    if (store_->Classes().size() >= kMaxClasses) return Error(409, "ja hi ha massa classes");
    std::optional<SchoolClass> made = store_->CreateClass(*name);
    if (!made) return Error(500, "no s'ha pogut crear la classe");
    return Reply(201, ClassJson(*made));
  }
  // A number that can't be read and one that no class has get the same 404.
  std::optional<std::int64_t> classId = Id(s[0]);
  std::optional<SchoolClass> cls = classId ? store_->ClassById(*classId) : std::nullopt;
  if (!cls) return Error(404, "aquesta classe no existeix");
  const std::string what = s.size() > 1 ? s[1] : "";

  if (s.size() == 1 && get) {
    Json out = ClassJson(*cls);
    Json pupils = Json::array();
    for (const Pupil& p : store_->Pupils(cls->id)) pupils.push_back(PupilJson(p));
    out["pupilList"] = std::move(pupils);
    return Reply(200, out);
  }
  if (s.size() == 1) {
    std::optional<std::string> name = CleanName(body, "name");
    if (!name) return Error(400, "el nom de la classe ha de tenir d'1 a 60 caràcters");
    if (!store_->RenameClass(cls->id, *name)) return Error(500, "no s'ha pogut canviar el nom");
    return Reply(200, ClassJson(*store_->ClassById(cls->id)));
  }
  // Deleting is a POST to a path of its own, as only GET and POST are routed.
  if (s.size() == 2 && what == "delete" && !get) {
    if (!store_->DeleteClass(cls->id)) return Error(500, "no s'ha pogut esborrar la classe");
    return Reply(200, Json{{"deleted", cls->id}});
  }
  if (what == "pupils" && s.size() == 2 && !get) {
    std::optional<std::string> name = CleanName(body, "name");
    std::optional<std::int32_t> avatar = AvatarOf(body);
    if (!name) return Error(400, "el nom de l'alumne ha de tenir d'1 a 60 caràcters");
    if (!avatar) return Error(400, "cal triar un dels dibuixos");
    // Counted after the name and the drawing are checked, so a full class still reports a bad name
    // first.
    if (store_->Pupils(cls->id).size() >= kMaxPupils)
      return Error(409, "aquesta classe ja té 60 alumnes");
    std::optional<Pupil> made = store_->AddPupil(cls->id, *name, *avatar);
    if (!made) return Error(500, "no s'ha pogut afegir l'alumne");
    return Reply(201, PupilJson(*made));
  }
  if (what == "pupils" && s.size() >= 3 && !get) {
    std::optional<std::int64_t> pupilId = Id(s[2]);
    if (!pupilId) return Error(404, "aquest alumne no existeix");
    // Exactly four segments: anything longer, or with another last word, falls to the 404 below.
    if (s.size() == 4 && s[3] == "remove") {
      if (!store_->RemovePupil(cls->id, *pupilId)) return Error(404, "aquest alumne no existeix");
      return Reply(200, Json{{"removed", *pupilId}});
    }
    if (s.size() != 3) return Error(404, "no existeix");
    std::optional<std::string> name = CleanName(body, "name");
    std::optional<std::int32_t> avatar = AvatarOf(body);
    if (!name) return Error(400, "el nom de l'alumne ha de tenir d'1 a 60 caràcters");
    if (!avatar) return Error(400, "cal triar un dels dibuixos");
    Pupil p{*pupilId, *name, *avatar};
    // A false from the store is answered as a missing pupil. The reply is built from the values
    // just sent, not read back.
    if (!store_->UpdatePupil(cls->id, p)) return Error(404, "aquest alumne no existeix");
    return Reply(200, PupilJson(p));
  }
  // Every POST left over ends here, so all the branches below only read.
  if (!get) return Error(404, "no existeix");
  if (what == "grid" && s.size() == 2) {
    // nullopt asks for the results of all pupils; they are read once and shared by the rows, while
    // each record is fetched per pupil.
    std::vector<StoredResult> results = store_->Results(cls->id, std::nullopt);
    Json rows = Json::array();
    for (const Pupil& p : store_->Pupils(cls->id))
      rows.push_back(GridRow(p, store_->Record(cls->id, p.id), results, 22));
    return Reply(200, Json{{"class", ClassJson(*cls)}, {"pupils", std::move(rows)}});
  }
  // With a third segment, only that pupil's results. It must be a number: a bad one is refused,
  // because an empty `pupil` would ask for the whole class.
  if (what == "results" && s.size() <= 3) {
    std::optional<std::int64_t> pupil;
    if (s.size() == 3) {
      pupil = Id(s[2]);
      if (!pupil) return Error(404, "aquest alumne no existeix");
    }
    Json list = Json::array();
    for (const StoredResult& r : store_->Results(cls->id, pupil)) list.push_back(ResultJson(r));
    return Reply(200, Json{{"results", std::move(list)}});
  }
  if (what == "questions" && s.size() == 2) {
    Json list = Json::array();
    for (const QuestionStat& q : store_->QuestionStats(cls->id)) {
      list.push_back(Json{{"module", q.module},
                          {"point", q.point},
                          {"question", q.question},
                          {"asked", q.asked},
                          {"wrong", q.wrong}});
    }
    return Reply(200, Json{{"questions", std::move(list)}});
  }
  if ((what == "address" || what == "qr.svg") && s.size() == 2) {
    // The text answer and the QR code are made from this same string, so both lead a tablet to the
    // same class.
    const std::string address = tabletBase_ + "?class=" + cls->code;
    if (what == "address") return Reply(200, Json{{"address", address}, {"code", cls->code}});
    std::optional<std::string> svg = QrSvg::Make(address);
    if (!svg) return Error(500, "no s'ha pogut fer el codi QR");
    HttpResponse r;
    r.body = std::move(*svg);
    r.Set("Content-Type", "image/svg+xml");
    r.Set("Cache-Control", "no-store");
    return r;
  }
  if (what == "export.csv" && s.size() == 2) {
    HttpResponse r;
    r.body = ResultsCsv::Make(store_->Pupils(cls->id), store_->Results(cls->id, std::nullopt));
    r.Set("Content-Type", "text/csv; charset=utf-8");
    r.Set("Content-Disposition", "attachment; filename=\"resultats.csv\"");
    r.Set("Cache-Control", "no-store");
    return r;
  }
  return Error(404, "no existeix");
}

// Returns a response to stop the request, or nullopt to let it go on to Tablet. The wait comes
// before the code is looked at, so a client that has to wait gets 429 even with a right code and
// can't learn from the answer whether it guessed well.
std::optional<HttpResponse> ClassApi::CodeGate(const HttpRequest& request) {
  auto now = WrongKeyThrottle::Clock::now();
  std::chrono::milliseconds wait = wrongCodes_.WaitFor(request.client, now);
  if (wait.count() > 0) {
    HttpResponse r = Error(429, "Massa codis equivocats: espereu una mica.");
    // Retry-After is in whole seconds, rounded up: 1500 ms gives 2 and 1 ms gives 1. Rounded down,
    // a short wait would be sent as 0.
    r.Set("Retry-After", std::to_string((wait.count() + 999) / 1000));
    return r;
  }
  std::vector<std::string> s = Segments(request.path.substr(std::string(kTabletPrefix).size()));
  std::optional<std::string> code = s.empty() ? std::nullopt : ClassCode::Normalize(s[0]);
  // A missing code, one that can't be normalized and one that no class has all count as wrong and
  // get the same answer.
  if (!code || !store_->ClassByCode(*code)) {
    wrongCodes_.Wrong(request.client, now);
    return Error(403, "Aquest codi de classe no existeix.");
  }
  wrongCodes_.Right(request.client);
  return std::nullopt;
}

// The gate passes on only its verdict, so the code is read and the class looked up again here,
// with the same steps.
HttpResponse ClassApi::Tablet(const HttpRequest& request) {
  std::vector<std::string> s = Segments(request.path.substr(std::string(kTabletPrefix).size()));
  std::optional<std::string> code = s.empty() ? std::nullopt : ClassCode::Normalize(s[0]);
  std::optional<SchoolClass> cls = code ? store_->ClassByCode(*code) : std::nullopt;
  // The class may have been deleted since the gate looked.
  if (!cls) return Error(403, "Aquest codi de classe no existeix.");
  const bool get = request.method == "GET";

  if (get && s.size() == 2 && s[1] == "pupils") {
    Json list = Json::array();
    for (const Pupil& p : store_->Pupils(cls->id)) list.push_back(PupilJson(p));
    return Reply(200, Json{{"name", cls->name}, {"pupils", std::move(list)}});
  }
  if (get && s.size() == 4 && s[1] == "pupils" && s[3] == "record") {
    std::optional<std::int64_t> pupil = Id(s[2]);
    auto pupils = store_->Pupils(cls->id);
    // The pupil has to be in the class of this code, or one class's code would open the records of
    // another. `!pupil` comes first because the search reads its value.
    if (!pupil ||
        std::none_of(pupils.begin(), pupils.end(), [&](const Pupil& p) { return p.id == *pupil; }))
      return Error(404, "aquest alumne no és d'aquesta classe");
    std::optional<StampedRecord> record = store_->Record(cls->id, *pupil);
    // A pupil of the class without a saved record is no error: the answer is 200 with null, unlike
    // the 404 for a pupil from elsewhere.
    if (!record) return Reply(200, Json{{"record", nullptr}});
    // RecordToJson gives text; parsing it puts the record into the answer as an object and not as
    // one long quoted string.
    return Reply(200, Json{{"record", Json::parse(ProgressJson::RecordToJson(*record))}});
  }
  if (!get && s.size() == 2 && s[1] == "progress") {
    ProgressPost post;
    try {
      post = ProgressJson::FromJson(request.body);
    } catch (const GameError& e) {
      return Error(400, std::string("el progrés no es pot llegir: ") + e.what());
    }
    // Only two outcomes are refused: an unknown pupil with 404, and a failed save with 503, whose
    // message asks to try again. Any other counts as stored.
    PostOutcome outcome =
        store_->PostProgress(cls->id, post.pupil, post.record, post.results, post.resets);
    if (outcome == PostOutcome::NoSuchPupil)
      return Error(404, "aquest alumne no és d'aquesta classe");
    if (outcome == PostOutcome::Failed)
      return Error(503, "no s'ha pogut desar: torneu-ho a provar");
    // The number of results in the post itself, not a figure from the store.
    return Reply(200, Json{{"stored", post.results.size()}});
  }
  return Error(404, "no existeix");
}

}  // namespace camins::tool
