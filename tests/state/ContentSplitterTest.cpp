// The server layout's splitter: 22 slices, subject names and counts, and every contract fault
// coming back as an error rather than a crash.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

#include "state/ContentSplitter.h"
#include "state/Subject.h"

namespace camins {
namespace {

// Read in binary so that line ends arrive unchanged. A file that cannot be opened gives an empty
// text, not an error here.
std::string ReadFixture(const std::string& name) {
  std::ifstream in(std::string(CAMINS_FIXTURES_DIR) + "/content/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The layout the content server writes: "[", one-element arrays of quiz objects, "]".
std::string Layout(const std::vector<std::string>& quizzes) {
  std::string out = "[";
  for (std::size_t i = 0; i < quizzes.size(); ++i) {
    out += "[" + quizzes[i] + "]" + (i + 1 < quizzes.size() ? "," : "");
  }
  return out + "]";
}

// The smallest quizzes that still split: a theme and nothing else, 2 (Medi) unless told otherwise.
std::vector<std::string> Themes(int count, int theme = 2) {
  return std::vector<std::string>(count, R"({"theme": )" + std::to_string(theme) + "}");
}

TEST(ContentSplitter, SplitsTheServerAnswerAndCountsSubjects) {
  MapResult<SplitContent> r = ContentSplitter::Split(ReadFixture("server-22.txt"));
  ASSERT_TRUE(r) << r.error;
  const std::vector<Quiz>& quizes = r.value->quizes.quizes;
  ASSERT_EQ(quizes.size(), 22u);
  // The counts are in the order Mates, Llengua, Medi, Anglès, Castellà and add up to 22; the 18
  // Medi are quizzes 4 to 21.
  EXPECT_EQ(r.value->counts, (SubjectCounts{2, 1, 18, 0, 1}));
  const char* expectedNames[] = {"Mates", "Mates", "Llengua", "Castellà"};
  for (int k = 0; k < 22; ++k) {
    EXPECT_EQ(quizes[k].title, "Quiz " + std::to_string(k));
    EXPECT_EQ(quizes[k].subjectName, k < 4 ? expectedNames[k] : "Medi");
  }
  ASSERT_EQ(quizes[7].questions.size(), 1u);
  EXPECT_EQ(quizes[7].questions[0].title, "Pregunta 7: quant fan 7+1?\nPensa-hi.");
  EXPECT_EQ(quizes[7].questions[0].timer, 15);
  EXPECT_EQ(quizes[7].questions[0].answers[0].text, "8");
}

// The 23rd quiz reaches neither the list nor the subject counts.
TEST(ContentSplitter, ExtraQuizzesAreIgnored) {
  MapResult<SplitContent> of22 = ContentSplitter::Split(ReadFixture("server-22.txt"));
  MapResult<SplitContent> of23 = ContentSplitter::Split(ReadFixture("server-23.txt"));
  ASSERT_TRUE(of22 && of23) << of23.error;
  EXPECT_EQ(of23.value->quizes, of22.value->quizes);
  EXPECT_EQ(of23.value->counts, of22.value->counts);
}

TEST(ContentSplitter, LineFeedsAnywhereSplitLikeOneLine) {
  std::string text = ReadFixture("server-22.txt");
  std::string oneLine;
  for (char c : text)
    if (c != '\n') oneLine += c;
  MapResult<SplitContent> expected = ContentSplitter::Split(oneLine);
  ASSERT_TRUE(expected) << expected.error;
  std::mt19937 random(7);
  for (int round = 0; round < 20; ++round) {
    std::string scattered;
    for (char c : oneLine) {
      // About one character in eight gets a line feed before it, even inside strings and numbers,
      // where JSON would not allow it. The text can therefore only parse if the line feeds are
      // removed beforehand.
      if (random() % 8 == 0) scattered += '\n';
      scattered += c;
    }
    MapResult<SplitContent> r = ContentSplitter::Split(scattered);
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(r.value->quizes, expected.value->quizes);
  }
}

// Theme 7 is no subject, so its quiz keeps the name it came with and adds to no count; that leaves
// 20 Mates and 1 Anglès out of 22 quizzes. It is not an error at this level.
TEST(ContentSplitter, UnknownThemeKeepsItsNameAndCountsNothing) {
  std::vector<std::string> quizzes = Themes(22, 0);
  quizzes[3] = R"({"theme": 7, "subjectName": "Música"})";
  quizzes[4] = R"({"theme": 3})";
  MapResult<SplitContent> r = ContentSplitter::Split(Layout(quizzes));
  ASSERT_TRUE(r) << r.error;
  EXPECT_EQ(r.value->quizes.quizes[3].subjectName, "Música");
  EXPECT_EQ(r.value->quizes.quizes[4].subjectName, "Anglès");
  EXPECT_EQ(r.value->counts, (SubjectCounts{20, 0, 0, 1, 0}));
}

TEST(ContentSplitter, TheLastSliceEndsTwoCharactersBeforeTheText) {
  // White space after the closing "]]" is trimmed first, Unicode spaces included.
  std::string text = Layout(Themes(22)) + " \r\n\t\xc2\xa0\xe3\x80\x80";
  // The bytes after the line ends are a no-break space and an ideographic space in UTF-8. The last
  // slice is measured from the end of the text, so any space left there would shift its end.
  MapResult<SplitContent> r = ContentSplitter::Split(text);
  ASSERT_TRUE(r) << r.error;
  // White space between a quiz and its "]," is allowed.
  std::string spaced = Layout(Themes(22));
  // Three characters go in after the brace, so at + 4 is the bracket behind them and the search
  // never meets the same place twice. The last quiz, followed by "]]", is not touched.
  for (std::size_t at = spaced.find("}],"); at != std::string::npos;
       at = spaced.find("}],", at + 4)) {
    spaced.insert(at + 1, " \r ");
  }
  EXPECT_TRUE(ContentSplitter::Split(spaced)) << spaced;
}

// Messages count slices from 1 and quiz points from 0, so slice 4 is quiz point 3.
TEST(ContentSplitter, ContractFaultsAreErrors) {
  std::vector<std::string> wrongType = Themes(22);
  wrongType[3] = R"({"theme": "dos"})";
  std::vector<std::string> notJson = Themes(22);
  notJson[5] = R"({"theme": 2 "title": "x"})";
  std::vector<std::string> twoObjects = Themes(22);
  // The slice runs up to the first "],", so it holds two objects with a comma between them, which
  // is not one JSON value.
  twoObjects[0] = R"({"theme": 2}, {"theme": 1})";
  std::vector<std::string> arrayNotLast = Themes(22);
  // The "]," after the empty array already ends the slice, in the middle of the object. An array
  // may therefore only stand as the last member of a quiz.
  arrayNotLast[9] = R"({"questions": [], "theme": 1})";
  struct Case {
    std::string text;
    std::string error;
  } cases[] = {
      {"", "the content holds only 0 quiz slices, 22 are needed (no further \"[\")"},
      {"{\"quizes\": 5}", "the content holds only 0 quiz slices, 22 are needed (no further \"[\")"},
      {"[[]]",
       "the content holds only 0 quiz slices, 22 are needed (no \"{\" after the last \"[\")"},
      {Layout(Themes(21)),
       "the content holds only 21 quiz slices, 22 are needed (no \"],\" after slice 21 of 22 "
       "(quiz point 20))"},
      {Layout(Themes(22)).substr(0, Layout(Themes(22)).size() - 1),
       "slice 22 of 22 (quiz point 21) is not one Quiz object: invalid JSON"},
      {Layout(Themes(21)).substr(0, Layout(Themes(21)).size() - 1) + ",[{",
       "slice 22 of 22 (quiz point 21) is cut short"},
      {Layout(wrongType),
       "slice 4 of 22 (quiz point 3) is not one Quiz object: theme: expected a 32-bit integer, "
       "found a string"},
      {Layout(notJson), "slice 6 of 22 (quiz point 5) is not one Quiz object: invalid JSON"},
      {Layout(twoObjects), "slice 1 of 22 (quiz point 0) is not one Quiz object: invalid JSON"},
      {Layout(arrayNotLast), "slice 10 of 22 (quiz point 9) is not one Quiz object: invalid JSON"},
  };
  // Two of the cases depend on the last slice ending two characters early. Without the final "]"
  // that takes away the quiz's own brace, leaving invalid JSON; with ",[{" at the end, the slice
  // would end before it starts, so it is reported as cut short.
  for (const Case& c : cases) {
    MapResult<SplitContent> r = ContentSplitter::Split(c.text);
    EXPECT_FALSE(r) << c.text;
    EXPECT_EQ(r.error.substr(0, c.error.size()), c.error) << c.text;
  }
}

TEST(ContentSplitter, NeverThrowsOnTruncatedOrGarbledAnswers) {
  const std::string text = ReadFixture("server-22.txt");
  // Cuts at 0, 13, 26 and so on land in all sorts of places: inside strings, numbers and between
  // slices. Whether a text splits is not asked, only that nothing is thrown.
  for (std::size_t cut = 0; cut < text.size(); cut += 13) {
    EXPECT_NO_THROW(ContentSplitter::Split(std::string_view(text).substr(0, cut)));
  }
  std::mt19937 random(3);
  for (int round = 0; round < 200; ++round) {
    std::string garbled = text;
    // Five random places are overwritten with one of the nine characters that carry structure in
    // JSON or in the layout.
    for (int k = 0; k < 5; ++k) garbled[random() % garbled.size()] = "[]{},\"\\:\n"[random() % 9];
    EXPECT_NO_THROW(ContentSplitter::Split(garbled));
  }
}

}  // namespace
}  // namespace camins
