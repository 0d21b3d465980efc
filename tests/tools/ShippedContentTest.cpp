// Every module's content as it ships, its sample on the content server and its packaged default,
// and the shared default: what a teacher puts in front of a class without editing it first.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/formats/JsonMapper.h"
#include "engine/sdl/SdlAudio.h"
#include "state/Catalogue.h"
#include "state/ContentJson.h"
#include "state/ContentSplitter.h"
#include "support/Fixtures.h"

namespace camins {
namespace {

// Reads the catalogue, lists each module's sample and default plus the shared default as Shipped
// records, and holds them to one standard. A file first goes through the content tool's own check,
// then is parsed into Quizes and walked from quiz to question to answer. Picture and sound
// addresses are resolved against the record's media root, since samples and packaged defaults are
// relative to different folders. Sounds are really decoded, and the result is remembered by path.
const std::string kAssets = CAMINS_ASSETS_DIR;

// A file that cannot be opened gives an empty string, not an error.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Shipped {
  std::string module, file;
  std::string mediaRoot;  // what the file's addresses are relative to
  bool spoken;            // every question read aloud
};

std::vector<Shipped> Files() {
  std::string error;
  std::vector<ModuloData> modules = Catalogue::Parse(Slurp(kAssets + "/catalogue.json"), error);
  EXPECT_EQ(error, "");
  std::vector<Shipped> files;
  for (const ModuloData& m : modules) {
    // With position 0, rfind can match only at the start, so this is a prefix test.
    const bool inicial = m.urlJson.rfind("cicle-inicial/", 0) == 0;
    files.push_back({m.name, kAssets + "/content/" + m.urlJson, kAssets + "/content/", inicial});
    EXPECT_FALSE(m.defaultQuizes.empty()) << m.name << " names no default of its own";
    files.push_back({m.name, kAssets + "/" + m.defaultQuizes, kAssets + "/", inicial});
  }
  // The shared default, for an entry that names none.
  files.push_back({"shared", kAssets + "/resources/defaultQuizes.json", kAssets + "/", false});
  return files;
}

TEST(ShippedContent, EveryModulesSampleAndDefaultIsReadyForAClass) {
  sdl::SdlAudio audio;
  ASSERT_TRUE(audio.Open());
  std::map<std::string, bool> decoded;
  const std::vector<Shipped> files = Files();
  // Three modules with two files each, plus the shared default: 3 * 2 + 1 = 7. A catalogue that
  // parsed to nothing would leave one file and stop here.
  ASSERT_EQ(files.size(), 7u);
  for (const Shipped& f : files) {
    SCOPED_TRACE(f.file);
    // Every file is looked at, so one run names every module that is not ready.
    if (!std::filesystem::exists(f.file)) {
      ADD_FAILURE() << "missing";
      continue;
    }
    test::ProgramResult check = test::RunTool({"content", "check", f.file});
    EXPECT_EQ(check.status, 0) << check.out << check.err;

    const std::string text = Slurp(f.file);
    Quizes content;
    // A leading brace means JSON; other text goes to the splitter. The empty check comes first
    // because front() on an empty string is undefined.
    if (!text.empty() && text.front() == '{') {
      MapResult<Quizes> mapped = JsonMapper::FromText<Quizes>(text);
      if (!mapped) {
        ADD_FAILURE() << mapped.error;
        continue;
      }
      content = std::move(*mapped.value);
    } else {
      MapResult<SplitContent> split = ContentSplitter::Split(text);
      if (!split) {
        ADD_FAILURE() << split.error;
        continue;
      }
      content = std::move(split.value->quizes);
    }
    EXPECT_GE(content.quizes.size(), 22u);
    std::set<int> subjects;
    for (const Quiz& quiz : content.quizes) {
      subjects.insert(quiz.theme);
      // A quiz that asks 5 questions needs at least 10 to draw from.
      EXPECT_GE(quiz.questions.size(), 2u * static_cast<std::size_t>(quiz.numQuestions))
          << quiz.title << ": two plays would share most questions";
      for (const Questions& q : quiz.questions) {
        std::vector<std::string> pictures;
        if (!q.image.empty()) pictures.push_back(q.image);
        for (const Answers& a : q.answers)
          if (!a.image.empty()) pictures.push_back(a.image);
        for (const std::string& picture : pictures)
          EXPECT_TRUE(std::filesystem::exists(f.mediaRoot + picture)) << q.title << ": " << picture;
        // Where speech is not required a silent question is skipped, but one that does name a
        // sound still has it decoded below.
        if (!f.spoken && q.audio.empty()) continue;
        if (q.audio.empty()) {
          ADD_FAILURE() << quiz.title << ": '" << q.title << "' is not read aloud";
          continue;
        }
        const std::string sound = f.mediaRoot + q.audio;
        // A sound used by several questions is decoded once; its verdict is reused for the rest.
        if (!decoded.count(sound)) {
          std::string bytes = Slurp(sound);
          auto clip = audio.Decode(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), sound);
          decoded[sound] = clip && clip->length() > 0.3f;
        }
        EXPECT_TRUE(decoded[sound]) << q.title << ": " << sound << " is missing or no sound";
      }
    }
    // Set equality works both ways: each subject from 0 to 4 appears at least once, and no other
    // number does.
    EXPECT_EQ(subjects, (std::set<int>{0, 1, 2, 3, 4}));
  }
}

}  // namespace
}  // namespace camins
