// camins-tool's content commands: split a server answer as the game does, check content against
// the rules the game relies on, and pack a JSON document into the server layout.
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>

#include "ToolCommands.h"
#include "ToolFiles.h"
#include "engine/formats/JsonMapper.h"
#include "state/ContentJson.h"
#include "state/ContentPacker.h"
#include "state/ContentRules.h"
#include "state/ContentSplitter.h"
#include "state/Subject.h"

namespace camins::tool {

namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "camins-tool: %s\n", message.c_str());
  return 1;
}

int Usage(const char* usage) {
  std::fprintf(stderr, "usage: camins-tool %s\n", usage);
  return 2;
}

std::string Dump(const nlohmann::ordered_json& j) {
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

int ContentSplit(const Args& args) {
  if (args.size() != 1) return Usage("content split FILE");
  std::optional<std::string> text = ReadWholeFile(args[0]);
  if (!text) return Fail("cannot read " + args[0]);
  MapResult<SplitContent> split = ContentSplitter::Split(*text);
  if (!split) return Fail(args[0] + ": " + split.error);
  nlohmann::ordered_json out = ToJson(split.value->quizes);
  const SubjectCounts& counts = split.value->counts;
  out["questionNumMates"] = counts.questionNumMates;
  out["questionNumLlengua"] = counts.questionNumLlengua;
  out["questionNumMedi"] = counts.questionNumMedi;
  out["questionNumAngles"] = counts.questionNumAngles;
  out["questionNumCastella"] = counts.questionNumCastella;
  std::cout << Dump(out) << "\n";
  return 0;
}

int ContentCheck(const Args& args) {
  if (args.size() != 1) return Usage("content check FILE");
  std::optional<std::string> text = ReadWholeFile(args[0]);
  if (!text) return Fail("cannot read " + args[0]);
  // A JSON object with a "quizes" list is a document like the packaged default; anything else,
  // another JSON object included, is read as the game reads a server answer.
  nlohmann::json parsed = nlohmann::json::parse(*text, nullptr, false);
  Quizes content;
  if (parsed.is_object() && parsed.contains("quizes") && parsed["quizes"].is_array()) {
    MapResult<Quizes> mapped = JsonMapper::FromText<Quizes>(*text);
    if (!mapped) {
      std::cout << args[0] << ": " << mapped.error << "\n";
      return 1;
    }
    content = std::move(*mapped.value);
  } else {
    MapResult<SplitContent> split = ContentSplitter::Split(*text);
    if (!split) {
      std::cout << args[0] << ": " << split.error << "\n";
      return 1;
    }
    content = std::move(split.value->quizes);
  }
  std::vector<std::string> problems = ContentRules::Check(content);
  for (const std::string& line : problems) std::cout << args[0] << ": " << line << "\n";
  if (!problems.empty()) return 1;
  std::cout << args[0] << ": " << content.quizes.size() << " quizzes, no problems found\n";
  return 0;
}

int ContentPack(const Args& given) {
  // --force packs content that breaks the rules, which the game then replaces quiz by quiz.
  Args args;
  bool force = false;
  for (const std::string& a : given) (a == "--force" ? force = true : (args.push_back(a), false));
  if (args.size() != 2) return Usage("content pack [--force] IN.json OUT");
  std::optional<std::string> text = ReadWholeFile(args[0]);
  if (!text) return Fail("cannot read " + args[0]);
  MapResult<Quizes> content = JsonMapper::FromText<Quizes>(*text);
  if (!content) return Fail(args[0] + ": " + content.error);
  const std::size_t needed = ContentSplitter::kQuizSlices;
  if (content.value->quizes.size() < needed) {
    return Fail(args[0] + " holds " + std::to_string(content.value->quizes.size()) +
                " quizzes, the game needs " + std::to_string(needed));
  }
  // The lines of `content check`: what it rejects the game would not play.
  std::vector<std::string> problems = ContentRules::Check(*content.value);
  for (const std::string& line : problems) std::cout << args[0] << ": " << line << "\n";
  if (!problems.empty() && !force) {
    return Fail(args[0] + ": " + std::to_string(problems.size()) +
                " problems; nothing written (--force packs it all the same)");
  }
  std::string layout = ContentPacker::Pack(*content.value);
  // The game reads this file through the splitter: make sure it gives the quizzes back.
  MapResult<SplitContent> back = ContentSplitter::Split(layout);
  Quizes expected;
  expected.quizes.assign(content.value->quizes.begin(), content.value->quizes.begin() + needed);
  for (Quiz& quiz : expected.quizes) {
    if (const char* name = SubjectDisplayName(quiz.theme)) quiz.subjectName = name;
  }
  if (!back || back.value->quizes != expected) {
    return Fail("the packed text does not split back into the same quizzes " + back.error);
  }
  if (!WriteWholeFile(args[1], layout)) return Fail("cannot write " + args[1]);
  return 0;
}

}  // namespace camins::tool
