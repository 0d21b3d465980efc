/*
 * Serves the studio's page and the JSON API behind it. Route ties the paths to their handlers; an
 * API request passes Gate, which checks the key, and then Answer, which splits the path and tries
 * one branch after another: first those that concern no single module, then those that name one by
 * its index. Module requests work through a ModuleStore on the shared disk_. A draft carries a
 * version number, which the page sends back on saving and publishing so that a change made
 * elsewhere in the meantime is noticed.
 */
#include "StudioApi.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "ContentLayout.h"
#include "DraftStarter.h"
#include "ModuleStore.h"
#include "PictureIntake.h"
#include "QuizCsv.h"
#include "SoundFileName.h"
#include "SoundIntake.h"
#include "Speaker.h"
#include "engine/formats/JsonMapper.h"
#include "serve/StaticFiles.h"
#include "server/FileResponse.h"
#include "server/JsonAnswer.h"
#include "state/ContentJson.h"
#include "state/ContentRules.h"
#include "state/Subject.h"

namespace camins::tool {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using http::HttpRequest;
using http::HttpResponse;

namespace {

// Answer cuts off exactly this many characters, so the closing slash belongs to it.
constexpr const char* kApi = "/studio/api/";

HttpResponse Reply(int status, const Json& body) {
  return http::JsonAnswer(status, body);
}
HttpResponse Error(int status, const std::string& catalan) {
  return http::JsonError(status, catalan);
}

// "modules/3/draft" gives three parts. A slash at the end adds none, but a doubled one gives an
// empty part between its neighbours.
std::vector<std::string> Segments(const std::string& path) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    out.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

// Six digits at most, so std::stoul cannot throw; signs and spaces are refused.
std::optional<std::size_t> Index(const std::string& s) {
  if (s.empty() || s.size() > 6 || s.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  return static_cast<std::size_t>(std::stoul(s));
}

// An empty array means the content may be published: the publish branch tests just that.
Json ProblemsJson(const Quizes& content) {
  Json out = Json::array();
  for (const ContentProblem& p : ContentRules::Problems(content)) {
    Json j{{"quiz", p.quiz},   {"question", p.question}, {"answer", p.answer},
           {"field", p.field}, {"message", p.catalan},   {"text", p.text}};
    out.push_back(std::move(j));
  }
  return out;
}

// The "quizes" of a JSON body, mapped as the game maps content; nothing with `error` set.
std::optional<Quizes> ContentOf(const Json& body, std::string& error) {
  // Text that failed to parse arrives as a discarded value, which is no object, and so ends here
  // too. The contains test must come before body["quizes"], because a const Json may not be
  // indexed by a missing key.
  if (!body.is_object() || !body.contains("quizes") || !body["quizes"].is_array()) {
    error = "falta la llista \"quizes\"";
    return std::nullopt;
  }
  // Only "quizes" goes on to the mapper, so other keys such as "version" cannot disturb it. The
  // replace handler puts a substitute character for invalid UTF-8, where dump would otherwise
  // throw.
  MapResult<Quizes> mapped = JsonMapper::FromText<Quizes>(
      Json{{"quizes", body["quizes"]}}.dump(-1, ' ', false, Json::error_handler_t::replace));
  if (!mapped) {
    error = "el contingut no es pot llegir: " + mapped.error;
    return std::nullopt;
  }
  return std::move(mapped.value);
}

// The problems are worked out afresh for each answer, from the very content sent with them.
Json DraftJson(const Draft& draft) {
  return Json{{"version", draft.version},
              {"quizes", ToJson(draft.content)["quizes"]},
              {"problems", ProblemsJson(draft.content)}};
}

// Mixes in one byte at a time, wrapping in 64 bits, so equal bytes give equal names. The unsigned
// char keeps high bytes from being sign-extended into the upper bits.
std::string Fnv64Hex(const std::string& bytes) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  // Sixteen digits and the closing zero; the padding in the format keeps the length the same for
  // small values.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  return hex;
}

// Anglès is read in English and Castellà in Spanish; everything else is Catalan.
Language LanguageOf(std::int64_t theme) {
  if (theme == static_cast<int>(Subject::Angles)) return Language::English;
  if (theme == static_cast<int>(Subject::Castella)) return Language::Spanish;
  return Language::Catalan;
}

}  // namespace

// disk_ and preview_ are built from settings_, not from the parameter, which has been moved from
// by then. This needs settings_ to be declared before them in the class, since members are
// initialised in that order.
StudioApi::StudioApi(StudioSettings settings, StudioKey key, StudioCatalogue catalogue)
    : settings_(std::move(settings)),
      key_(std::move(key)),
      catalogue_(std::move(catalogue)),
      disk_(settings_.served),
      preview_(settings_.served, settings_.game,
               settings_.catalogueGiven ? settings_.catalogue.string() : std::string()) {}

// The page is served without the gate, so that it can load before it sends a key; the API routes
// all have it. The handlers hold this object's address, so it must outlive their use by the
// server.
void StudioApi::Route(http::HttpServer& server) {
  auto page = [this](const HttpRequest& r) { return Page(r); };
  server.Handle("GET", "/studio", page);
  server.Handle("HEAD", "/studio", page);
  auto api = [this](const HttpRequest& r) { return Answer(r); };
  auto gate = [this](const HttpRequest& r) { return Gate(r); };
  server.Handle("GET", kApi, api, 0, gate);
  server.Handle("PUT", kApi, api, kMaxJsonBody, gate);
  server.Handle("POST", kApi, api, kMaxJsonBody, gate);
  // Uploads have a body limit of their own, apart from the JSON requests.
  server.Handle("POST", std::string(kApi) + "upload/", api, kMaxUploadBody, gate);
}

// Nothing means the request may go on; a response stops it. The wait is checked before the key, so
// a client that must wait is refused even with the right one.
std::optional<HttpResponse> StudioApi::Gate(const HttpRequest& request) {
  auto now = WrongKeyThrottle::Clock::now();
  std::chrono::milliseconds wait = throttle_.WaitFor(request.client, now);
  if (wait.count() > 0) {
    HttpResponse r = Error(429, "Massa claus equivocades: espereu una mica i torneu-ho a provar.");
    // Rounds up to whole seconds: 1 ms gives 1 and 1500 ms give 2, so the header does not send a
    // client back too early.
    r.Set("Retry-After", std::to_string((wait.count() + 999) / 1000));
    r.Set("Cache-Control", "no-store");
    return r;
  }
  if (!key_.Matches(request.Header(kKeyHeader))) {
    throttle_.Wrong(request.client, now);
    HttpResponse r = Error(401,
                           "La clau del mestre no és correcta. Obriu l'enllaç que "
                           "escriu camins-tool en començar.");
    r.Set("Cache-Control", "no-store");
    return r;
  }
  throttle_.Right(request.client);
  return std::nullopt;
}

HttpResponse StudioApi::Page(const HttpRequest& request) const {
  if (request.path == "/studio") {
    // The page's relative addresses resolve under /studio/ only when the slash is there.
    HttpResponse r = HttpResponse::Text(301, "Moved\n");
    r.Set("Location", "/studio/");
    return r;
  }
  if (request.path.rfind("/studio/", 0) != 0) return HttpResponse::Text(404, "Not found\n");
  HttpRequest inner = request;
  // Drops the 7 characters of "/studio" and keeps the slash: "/studio/app.js" becomes "/app.js".
  inner.path = request.path.substr(7);
  if (inner.path == "/") inner.path = "/index.html";
  HttpResponse r = StaticFiles(settings_.page, {}).Answer(inner);
  // The page's own files only: no other site may frame it, nor scripts from anywhere else run.
  r.headers.erase(
      std::remove_if(r.headers.begin(), r.headers.end(),
                     [](const auto& h) { return h.first == "Access-Control-Allow-Origin"; }),
      r.headers.end());
  r.Set("Content-Security-Policy",
        "default-src 'self'; img-src 'self' blob: data:; media-src 'self' blob:; "
        "object-src 'none'; base-uri 'none'; frame-ancestors 'none'; form-action 'none'");
  r.Set("X-Frame-Options", "DENY");
  r.Set("Referrer-Policy", "no-referrer");
  return r;
}

HttpResponse StudioApi::Answer(const HttpRequest& request) {
  // The gate has let the request in; the API is never cached and never read by other sites.
  HttpResponse r = [&]() -> HttpResponse {
    std::vector<std::string> s = Segments(request.path.substr(std::string(kApi).size()));
    const std::string& m = request.method;
    // Called only by the branches that expect JSON; uploads and CSV use the raw bytes. With
    // exceptions off, bad JSON gives a discarded value, which the is_object tests turn away.
    auto body = [&]() { return Json::parse(request.body, nullptr, false); };

    if (m == "GET" && s.size() == 1 && s[0] == "modules") {
      Json list = Json::array();
      const auto& modules = catalogue_.Modules();
      for (std::size_t i = 0; i < modules.size(); ++i) {
        const StudioModule& mod = modules[i];
        Json j{{"index", i}, {"name", mod.name}, {"scene", mod.scene}, {"urlJson", mod.urlJson}};
        j["editable"] = !mod.contentFile.empty();
        // A module without a content file is still listed, but without the draft and published
        // fields.
        if (!mod.contentFile.empty()) {
          ModuleStore store(disk_, mod);
          std::optional<Draft> d = store.LoadDraft();
          j["published"] = store.HasPublished();
          j["draft"] = d ? Json(d->version) : Json(nullptr);
          j["hasDefault"] = true;
        }
        list.push_back(std::move(j));
      }
      return Reply(200, Json{{"modules", list}});
    }
    // Checks the content as sent and saves nothing.
    if (s.size() == 1 && s[0] == "check" && m == "POST") {
      std::string error;
      std::optional<Quizes> c = ContentOf(body(), error);
      if (!c) return Error(400, error);
      return Reply(200, Json{{"problems", ProblemsJson(*c)}});
    }
    // Importing saves nothing either: the content goes back to the page, which has to send it as a
    // draft to keep it.
    if (s.size() == 2 && s[0] == "import" && m == "POST") {
      if (s[1] == "csv") {
        std::vector<CsvRowError> errors;
        std::map<int, Quiz> quizzes = QuizCsv::Read(request.body, errors);
        // The errors decide, not an empty map: Read gives no quizzes at all when a row is bad, so
        // there is no partial import.
        if (!errors.empty()) {
          Json list = Json::array();
          for (const CsvRowError& e : errors)
            list.push_back({{"row", e.row}, {"message", e.message}});
          return Reply(422,
                       Json{{"error", "El full té errors: no s'ha importat res."}, {"rows", list}});
        }
        Json points = Json::array();
        // The index counts from 0: punt 3 in the sheet goes out as quiz 2.
        for (const auto& [k, quiz] : quizzes)
          points.push_back({{"quiz", k}, {"content", ToJson(quiz)}});
        return Reply(200, Json{{"quizzes", points}});
      }
      if (s[1] == "json") {
        std::string error;
        std::optional<Quizes> c = ContentOf(body(), error);
        if (!c)
          return Reply(
              422,
              Json{{"error", "El fitxer no és un contingut {\"quizes\": [...]} vàlid: " + error}});
        return Reply(200, Json{{"quizes", ToJson(*c)["quizes"]}, {"problems", ProblemsJson(*c)}});
      }
    }
    if (s.size() == 2 && s[0] == "export" && m == "POST") {
      std::string error;
      std::optional<Quizes> c = ContentOf(body(), error);
      if (!c) return Error(400, error);
      HttpResponse out;
      if (s[1] == "csv") {
        // The byte order mark lets spreadsheet programs recognise the text as UTF-8, so that
        // accents survive.
        out.body = "\xEF\xBB\xBF" + QuizCsv::Write(*c);
        out.Set("Content-Type", "text/csv; charset=utf-8");
      } else if (s[1] == "json") {
        out.body = ContentLayout::Document(ToJson(*c));
        out.Set("Content-Type", "application/json; charset=utf-8");
      } else {
        return Error(404, "no existeix");
      }
      return out;
    }
    if (s.size() == 1 && s[0] == "preview" && m == "GET") {
      PreviewStatus st = preview_.Status();
      // Indexed by the state's number, so the order must follow that of PreviewStatus::State.
      const char* names[] = {"idle", "running", "done", "failed"};
      return Reply(200, Json{{"state", names[static_cast<int>(st.state)]},
                             {"message", st.message},
                             {"milliseconds", st.milliseconds},
                             {"number", st.number}});
    }
    if (s.size() == 1 && s[0] == "preview.png" && m == "GET") {
      // One snapshot gives both the state and the picture, so the two belong together.
      PreviewStatus st = preview_.Status();
      if (st.state != PreviewStatus::State::Done) return Error(404, "no hi ha previsualització");
      HttpResponse out;
      out.body = std::move(st.png);
      out.Set("Content-Type", "image/png");
      return out;
    }

    // What follows concerns one module: modules/N/... or upload/N/...
    if (s.size() < 3 || (s[0] != "modules" && s[0] != "upload")) return Error(404, "no existeix");
    std::optional<std::size_t> index = Index(s[1]);
    // A part that is no number and an index that cannot be edited both end in the same 404.
    const StudioModule* mod = index ? catalogue_.Editable(*index) : nullptr;
    if (!mod) return Error(404, "Aquest mòdul no existeix o no es pot editar.");
    ModuleStore store(disk_, *mod);
    const std::string& what = s[2];

    if (s[0] == "upload" && m == "POST" && s.size() == 3) {
      std::string error, bytes, folder, ext;
      // Collects the reply: pictures add their width and height, and all kinds get the address and
      // size below.
      Json extra = Json::object();
      if (what == "picture") {
        IntakePicture picture;
        if (!PictureIntake::Take(request.body, picture, error)) return Error(422, error);
        bytes = std::move(picture.bytes);
        folder = "pictures";
        ext = picture.extension;
        extra = {{"width", picture.width}, {"height", picture.height}};
      } else if (what == "sound") {
        if (!SoundIntake::TakeMp3(request.body, error)) return Error(422, error);
        bytes = request.body;
        folder = "sounds";
        ext = ".mp3";
      } else if (what == "recording") {
        if (!SoundIntake::EncodeRecording(request.body, bytes, error)) return Error(422, error);
        folder = "sounds";
        ext = ".mp3";
      } else {
        return Error(404, "no existeix");
      }
      // The name comes from the bytes: nothing the browser sends becomes a path.
      std::string name = "studio-" + Fnv64Hex(bytes) + ext;
      std::error_code ec;
      fs::path file = mod->MediaFolder() / folder / name;
      // Equal bytes have the same name, so a file already there is kept and not written again.
      if (!fs::exists(file, ec) && !disk_.Write(file, bytes))
        return Error(500, "No s'ha pogut desar el fitxer a la carpeta del mòdul.");
      extra["address"] = mod->AddressOf(folder, name);
      // The size of what is kept: for a recording that is the MP3, not the WAV that was sent.
      extra["bytes"] = bytes.size();
      return Reply(201, extra);
    }
    if (s.size() != 3) return Error(404, "no existeix");

    if (what == "draft" && m == "GET") {
      std::optional<Draft> d = store.LoadDraft();
      if (!d) return Error(404, "Aquest mòdul encara no té esborrany.");
      return Reply(200, DraftJson(*d));
    }
    // The body carries the version the page started from. If the stored draft has moved on, the
    // save is refused with 409, so one tab does not overwrite another's work.
    if (what == "draft" && m == "PUT") {
      Json b = body();
      std::string error;
      std::optional<Quizes> c = ContentOf(b, error);
      if (!c) return Error(400, error);
      if (!b.contains("version") || !b["version"].is_number_integer())
        return Error(400, "falta la versió de l'esborrany");
      if (c->quizes.size() > 500) return Error(400, "massa qüestionaris");
      Draft saved;
      bool stale = false;
      if (!store.SaveDraft(b["version"].get<std::int64_t>(), *c, saved, stale)) {
        // Only a stale version is the page's to solve; any other failure is reported as a 500.
        if (!stale) return Error(500, "No s'ha pogut desar l'esborrany.");
        // Loaded again to tell the page which version is current, or 0 when there is no draft.
        std::optional<Draft> now = store.LoadDraft();
        return Reply(409, Json{{"error",
                                "Algú altre (potser una altra pestanya) ha desat aquest "
                                "mòdul mentrestant. Torneu-lo a obrir per veure'n la "
                                "darrera versió."},
                               {"version", now ? now->version : 0}});
      }
      return Reply(200,
                   Json{{"version", saved.version}, {"problems", ProblemsJson(saved.content)}});
    }
    if (what == "start" && m == "POST") {
      Json b = body();
      // A "from" that is missing or not a string matches none of the choices below and gets the
      // 400.
      std::string from = b.is_object() && b.contains("from") && b["from"].is_string()
                             ? b["from"].get<std::string>()
                             : "";
      std::optional<Draft> now = store.LoadDraft();
      bool replace = b.is_object() && b.value("replace", false);
      // An existing draft is replaced only when the request asks for it.
      if (now && !replace)
        return Reply(
            409, Json{{"error", "Aquest mòdul ja té un esborrany."}, {"version", now->version}});
      std::optional<Quizes> content;
      std::string error;
      if (from == "empty") {
        content = DraftStarter::Empty();
      } else if (from == "default") {
        content = DraftStarter::FromDefault(*mod, settings_.assets, disk_, error);
      } else if (from == "published") {
        content = store.ReadPublished(error);
        if (!content) error = "El fitxer publicat no es pot llegir: " + error;
      } else {
        return Error(400, "Cal dir com es comença: \"empty\", \"default\" o \"published\".");
      }
      if (!content) return Error(422, error);
      Draft saved;
      bool stale = false;
      // Passes the version loaded above, or 0 for no draft, as the one being replaced.
      if (!store.SaveDraft(now ? now->version : 0, *content, saved, stale))
        return Error(500, "No s'ha pogut desar l'esborrany.");
      return Reply(201, DraftJson(saved));
    }
    // Publishes the draft as stored; the body brings only the version, which must equal the stored
    // one, so that what goes out is what the page last saw.
    if (what == "publish" && m == "POST") {
      Json b = body();
      std::optional<Draft> d = store.LoadDraft();
      if (!d) return Error(404, "Aquest mòdul encara no té esborrany.");
      if (!b.is_object() || !b.contains("version") || b["version"] != d->version)
        return Reply(409, Json{{"error", "L'esborrany ha canviat des que el vau obrir."},
                               {"version", d->version}});
      // Checked here again, since drafts with problems may be saved: the draft branch reports them
      // but does not refuse.
      Json problems = ProblemsJson(d->content);
      if (!problems.empty())
        return Reply(422, Json{{"error", "Encara hi ha problemes: no s'ha publicat res."},
                               {"problems", problems}});
      std::string error;
      std::optional<int> id = store.Publish(d->content, error);
      if (!id) return Error(500, "No s'ha pogut publicar: " + error);
      return Reply(200, Json{{"published", *id}, {"urlJson", mod->urlJson}});
    }
    if (what == "versions" && m == "GET") {
      Json list = Json::array();
      for (const PublishedVersion& v : store.Versions())
        list.push_back(
            {{"id", v.id}, {"time", v.time}, {"bytes", v.bytes}, {"current", v.current}});
      return Reply(200, Json{{"versions", list}});
    }
    if (what == "restore" && m == "POST") {
      Json b = body();
      if (!b.is_object() || !b.contains("id") || !b["id"].is_number_integer())
        return Error(400, "falta la versió que cal recuperar");
      Draft draft;
      std::string error;
      // The status hangs on the exact error text: another wording in Restore would turn the 404
      // into a 500.
      if (!store.Restore(b["id"].get<int>(), draft, error))
        return Error(error == "no such version" ? 404 : 500, "No s'ha pogut recuperar: " + error);
      return Reply(200, DraftJson(draft));
    }
    if (what == "speak" && m == "POST") {
      Json b = body();
      std::string text = b.is_object() && b.contains("text") && b["text"].is_string()
                             ? b["text"].get<std::string>()
                             : "";
      std::int64_t theme = b.is_object() && b.contains("theme") && b["theme"].is_number_integer()
                               ? b["theme"].get<std::int64_t>()
                               : 0;
      // Counts bytes, not letters: an accented letter takes two in UTF-8.
      if (text.size() > 600) return Error(422, "El text és massa llarg per llegir-lo.");
      Language language = LanguageOf(theme);
      std::string spoken = Speaker::SpokenText(text, language);
      // Tests the text as it will be spoken, which may be empty even if the text sent was not.
      if (spoken.empty()) return Error(422, "La pregunta no té text per llegir.");
      // Named after the words and the language, so the same text in the same language is spoken
      // once and its file used again.
      std::string name = SoundFileName::For(spoken, language);
      fs::path file = mod->MediaFolder() / "sounds" / name;
      std::error_code ec;
      if (!fs::exists(file, ec)) {
        if (!disk_.MakeFolder(file.parent_path()))
          return Error(500, "No s'ha pogut fer la carpeta dels sons.");
        std::string error;
        if (!Speaker().Speak(spoken, language, file.string(), error))
          return Error(500, "No s'ha pogut llegir el text: " + error);
      }
      return Reply(201, Json{{"address", mod->AddressOf("sounds", name)}});
    }
    // Shows the saved draft, not what the page holds unsaved. Without "quiz" or "question" it
    // takes the first of each.
    if (what == "preview" && m == "POST") {
      Json b = body();
      std::optional<Draft> d = store.LoadDraft();
      if (!d) return Error(404, "Aquest mòdul encara no té esborrany.");
      std::size_t k = b.is_object() ? b.value("quiz", std::size_t(0)) : 0;
      std::size_t j = b.is_object() ? b.value("question", std::size_t(0)) : 0;
      // The quiz index must be tested first, as the second test uses it.
      if (k >= d->content.quizes.size() || j >= d->content.quizes[k].questions.size())
        return Error(404, "Aquesta pregunta no existeix a l'esborrany desat.");
      if (!preview_.Start({*index, mod->urlJson, d->content, k, j}))
        return Error(429, "Ja s'està fent una previsualització.");
      // 202 because the picture is not ready yet: the page asks for the "preview" state and
      // fetches preview.png once it is done.
      return Reply(202, Json{{"number", preview_.Status().number}});
    }
    return Error(404, "no existeix");
  }();
  // Set here once, so errors carry these headers as well.
  r.Set("Cache-Control", "no-store");
  r.Set("X-Content-Type-Options", "nosniff");
  return r;
}

}  // namespace camins::tool
