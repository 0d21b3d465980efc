/*
 * Turns a class's plays into CSV text: Make maps pupil ids to names, then writes one CRLF-ended
 * line per play, passing free text through Cell and times through Iso.
 */
#include "ResultsCsv.h"

#include <ctime>
#include <map>

#include "state/Subject.h"

namespace camins::tool {

namespace {

// The apostrophe goes in before the quoting, so it lands inside the quotes: =1,2 becomes "'=1,2".
// Quotes within a quoted cell are doubled.
std::string Cell(std::string text) {
  if (!text.empty() && std::string("=+-@\t\r").find(text[0]) != std::string::npos)
    text.insert(0, "'");
  if (text.find_first_of(",\"\n\r") == std::string::npos) return text;
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string Iso(std::int64_t seconds) {
  std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return text;
}

}  // namespace

std::string ResultsCsv::Make(const std::vector<Pupil>& pupils,
                             const std::vector<StoredResult>& results) {
  std::map<std::int64_t, std::string> names;
  for (const Pupil& p : pupils) names[p.id] = p.name;
  std::string out = "alumne,modul,punt,materia,encerts,preguntes,segons,data\r\n";
  for (const StoredResult& s : results) {
    const QuizResult& r = s.result;
    const char* known = SubjectDisplayName(r.subject);
    std::string subject = known ? known : std::to_string(r.subject);
    // module and point count from 0 and are shown from 1; a play whose pupil is not in `pupils`
    // gets an empty name.
    out += Cell(names[s.pupil]) + "," + std::to_string(r.module + 1) + "," +
           std::to_string(r.point + 1) + "," + Cell(subject) + "," + std::to_string(r.score) + "," +
           std::to_string(r.questions) + "," + std::to_string(r.seconds) + "," + Iso(r.playedAt) +
           "\r\n";
  }
  return out;
}

}  // namespace camins::tool
