// camins-tool content voice: gives every question a sound that reads it aloud, made once, at
// content-making time, and committed with the content.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "ContentLayout.h"
#include "SoundFileName.h"
#include "Speaker.h"
#include "ToolCommands.h"
#include "ToolFiles.h"
#include "state/ContentSplitter.h"
#include "state/Subject.h"

namespace camins::tool {

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

const char kUsage[] = "content voice IN.json OUTDIR [--all] [--lang ca|en|es] [--base DIR]";

// 1 is the status of a command that failed on its input or files; a wrong command line gives 2.
int Fail(const std::string& message) {
  std::fprintf(stderr, "camins-tool: %s\n", message.c_str());
  return 1;
}

// Anglès is read in English and Castellà in Spanish; everything else is Catalan.
Language LanguageOf(const Json& quiz) {
  // `contains` comes first because reading a missing key of a const object is not allowed.
  const Json* theme = quiz.is_object() && quiz.contains("theme") ? &quiz["theme"] : nullptr;
  if (theme && theme->is_number_integer()) {
    // Compared in 64 bits: narrowed to int, a huge theme could land on a subject's number.
    if (theme->get<std::int64_t>() == static_cast<int>(Subject::Angles)) return Language::English;
    if (theme->get<std::int64_t>() == static_cast<int>(Subject::Castella)) return Language::Spanish;
  }
  return Language::Catalan;
}

}  // namespace

// The content file is written once, after every sound exists. A failure halfway leaves it as it
// was, while the sounds made so far stay in OUTDIR, where the next run finds them by name and goes
// on from there.
int ContentVoice(const Args& args) {
  std::vector<std::string> positional;
  bool all = false;
  bool oneLanguage = false;
  Language only = Language::Catalan;
  std::string base;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--all") {
      all = true;
    } else if (args[i] == "--lang" && i + 1 < args.size()) {
      if (!Speaker::FromCode(args[++i], only)) return Fail("--lang takes ca, en or es");
      oneLanguage = true;
    } else if (args[i] == "--base" && i + 1 < args.size()) {
      // With no value after it, `--base` or `--lang` falls to the next branch and prints the
      // usage.
      base = args[++i];
    } else if (args[i].rfind("--", 0) == 0) {
      std::fprintf(stderr, "usage: camins-tool %s\n", kUsage);
      return 2;
    } else {
      positional.push_back(args[i]);
    }
  }
  if (positional.size() != 2) {
    std::fprintf(stderr, "usage: camins-tool %s\n", kUsage);
    return 2;
  }
  const std::string in = positional[0], outDir = positional[1];

  std::optional<std::string> text = ReadWholeFile(in);
  if (!text) return Fail("cannot read " + in);
  // With exceptions off, text that isn't JSON gives a discarded value, neither array nor object,
  // which the check below refuses.
  Json doc = Json::parse(*text, nullptr, false);
  // A {"quizes": [...]} document, or the server layout, which the shipped samples keep as JSON.
  const bool server = doc.is_array();
  if (!server && !(doc.is_object() && doc.contains("quizes") && doc["quizes"].is_array()))
    return Fail(in + " is neither a {\"quizes\": [...]} document nor a server layout in JSON");
  // Pointers into `doc`, so an address set through them is set in the document itself. No quiz may
  // be added to or removed from `doc` while they are in use.
  std::vector<Json*> quizes;
  if (server) {
    for (Json& slot : doc) {
      if (slot.is_array() && slot.size() == 1)
        quizes.push_back(&slot[0]);
      else
        return Fail(in + ": the server layout holds one quiz per [ ]");
    }
  } else {
    for (Json& quiz : doc["quizes"]) quizes.push_back(&quiz);
  }

  // Addresses are written relative to the folder above the content's own: the content server's
  // root for a module folder (root/module/quizes.txt), the assets folder for a packaged default
  // (assets/resources/default-….json).
  std::error_code ec;
  // For root/m1/quizes.txt and OUTDIR root/m1/audio, the root is two levels above the file and the
  // addresses start with m1/audio/. Root and folder are both made canonical, or a link or a ".."
  // in one of them would spoil the comparison.
  fs::path root = fs::weakly_canonical(
      base.empty() ? fs::absolute(in).parent_path().parent_path() : fs::path(base), ec);
  fs::create_directories(outDir, ec);
  fs::path dir = fs::weakly_canonical(outDir, ec);
  fs::path relative = dir.lexically_relative(root);
  // Empty when the two paths have no common start, ".." when the folder lies outside the root:
  // neither gives an address below it.
  if (relative.empty() || *relative.begin() == "..")
    return Fail(outDir + " is not inside " + root.string() + ", which addresses are relative to");

  const Speaker speaker;
  int made = 0, kept = 0, skipped = 0;
  for (Json* quiz : quizes) {
    if (!quiz->is_object() || !quiz->contains("questions") || !(*quiz)["questions"].is_array())
      continue;
    const Language language = LanguageOf(*quiz);
    if (oneLanguage && language != only) continue;
    for (Json& question : (*quiz)["questions"]) {
      if (!question.is_object()) continue;
      const bool hasSound = question.contains("audio") && question["audio"].is_string() &&
                            !question["audio"].get<std::string>().empty();
      // `--all` goes over questions that already have an address, but a file that exists under the
      // computed name is still kept. To have the same words spoken again, delete their file first.
      if (hasSound && !all) continue;
      const std::string title = question.contains("title") && question["title"].is_string()
                                    ? question["title"].get<std::string>()
                                    : "";
      const std::string spoken = Speaker::SpokenText(title, language);
      // Tested on the spoken words, not the title: a title made only of quotes has nothing to read
      // either.
      if (spoken.empty()) {
        ++skipped;
        continue;
      }
      const std::string name = SoundFileName::For(spoken, language);
      const fs::path file = dir / name;
      // The name depends only on language and words, so questions with the same text share one
      // file: the first makes it and the others count as already there.
      if (fs::exists(file, ec)) {
        ++kept;
      } else {
        std::string error;
        if (!speaker.Speak(spoken, language, file.string(), error))
          return Fail("\"" + title + "\": " + error);
        ++made;
      }
      question["audio"] = (relative / name).generic_string();
    }
  }

  Json list = Json::array();
  // The server layout is built from the bare quizzes, without the [ ] around each; the other form
  // is written from `doc`, which keeps whatever else the document holds.
  for (const Json* quiz : quizes) list.push_back(*quiz);
  std::string out = server ? ContentLayout::Server(list) : ContentLayout::Document(doc);
  if (server) {
    // The game reads this file through the splitter: it must still split.
    MapResult<SplitContent> split = ContentSplitter::Split(out);
    if (!split) return Fail("the written layout does not split: " + split.error);
  }
  // A run that changes nothing doesn't touch the file.
  if (out != *text && !WriteWholeFile(in, out)) return Fail("cannot write " + in);
  std::printf("%s: %d sounds made, %d already there, %d questions without text to read\n",
              in.c_str(), made, kept, skipped);
  return 0;
}

}  // namespace camins::tool
