// What ships with the game: the catalogue, the packaged default content and every module's sample
// content read as the game reads them.
#include <gtest/gtest.h>

#include <set>

#include "engine/files/Files.h"
#include "engine/formats/JsonMapper.h"
#include "state/Catalogue.h"
#include "state/ContentJson.h"
#include "state/ContentSplitter.h"

namespace camins {
namespace {

// The build passes the folder in, so these tests read the real assets and a content mistake fails
// here.
const std::string kAssets = CAMINS_ASSETS_DIR;

// The rules the quiz screen relies on and does not check.
void ExpectPlayable(const Quizes& content, const std::string& what) {
  // A fatal assertion leaves only this helper, so the caller carries on with its next file.
  ASSERT_GE(content.quizes.size(), 22u) << what;
  std::set<int> subjects;
  for (const Quiz& quiz : content.quizes) {
    subjects.insert(quiz.theme);
    // Spare questions are fine, but a quiz that asks for 5 must hold at least 5.
    EXPECT_GE(quiz.questions.size(), static_cast<std::size_t>(quiz.numQuestions))
        << what << " " << quiz.title;
    for (const Questions& q : quiz.questions) {
      int right = 0;
      for (const Answers& a : q.answers) right += a.correct == 1;
      // Exactly one answer may be marked with 1: marks of 0, 1, 0 pass, while none or two fail.
      EXPECT_EQ(right, 1) << what << ": " << q.title;
      // Amounts to having at least numAnswers answers: with numAnswers 4, four answers give 3 >=
      // 3. The cast comes before the subtraction because an empty list would otherwise wrap round
      // to a huge unsigned number instead of giving -1.
      EXPECT_GE(static_cast<int>(q.answers.size()) - 1, q.numAnswers - 1)
          << what << ": " << q.title;
    }
  }
  // Comparing whole sets catches both a subject without a quiz and a theme outside 0 to 4.
  EXPECT_EQ(subjects, (std::set<int>{0, 1, 2, 3, 4})) << what;
}

TEST(PackagedContent, TheCatalogueNamesEveryModulesContent) {
  std::string error;
  auto modules = Catalogue::Parse(*Files::ReadAll(kAssets + "/catalogue.json"), error);
  EXPECT_EQ(error, "");
  ASSERT_EQ(modules.size(), 3u);
  for (const ModuloData& m : modules) {
    EXPECT_FALSE(m.name.empty());
    auto text = Files::ReadAll(kAssets + "/content/" + m.urlJson);
    ASSERT_TRUE(text) << m.urlJson;
    // A module's file goes through the splitter first, whereas the default content below maps
    // straight to Quizes.
    MapResult<SplitContent> split = ContentSplitter::Split(*text);
    ASSERT_TRUE(split) << m.urlJson << ": " << split.error;
    ExpectPlayable(split.value->quizes, m.urlJson);
  }
}

TEST(PackagedContent, TheDefaultIsPlayableOfflineInEverySubject) {
  auto text = Files::ReadAll(kAssets + "/resources/defaultQuizes.json");
  ASSERT_TRUE(text);
  MapResult<Quizes> content = JsonMapper::FromText<Quizes>(*text);
  ASSERT_TRUE(content) << content.error;
  ExpectPlayable(*content.value, "default");
  // Without a network there is nowhere to fetch media from, so no default question may name an
  // image or a sound.
  for (const Quiz& quiz : content.value->quizes)
    for (const Questions& q : quiz.questions)
      EXPECT_TRUE(q.image.empty() && q.audio.empty()) << q.title;
}

TEST(PackagedContent, BrokenCataloguesSayWhy) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"{", "parse"},
      {"{\"allModules\": 3}", "allModules is not a list"},
      {"{\"allModules\": [{\"name\": \"x\"}]}", "module 0 has no scene"},
      {"{\"allModules\": [{\"scene\": 5}]}", "module 0: scene is not a text"},
  };
  for (const Case& c : cases) {
    std::string error;
    // A fault in one entry rejects the whole catalogue: the list comes back empty and the reason
    // is in error. Only part of the message is compared.
    EXPECT_TRUE(Catalogue::Parse(c.text, error).empty()) << c.text;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " → " << error;
  }
}

}  // namespace
}  // namespace camins
