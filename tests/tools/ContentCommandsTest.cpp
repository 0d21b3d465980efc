// camins-tool's content commands, run as a teacher would: split, check and the pack→split round
// trip for any text.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "engine/formats/JsonMapper.h"
#include "state/ContentJson.h"
#include "state/Subject.h"
#include "support/Fixtures.h"

namespace camins {
namespace {

using test::ProgramResult;
using test::RunTool;
using test::TempDir;

// Drives camins-tool through RunTool and judges it by exit status, output and error text. Most
// tests start from ValidContent, change something, write it as JSON into a TempDir and run split,
// check or pack on that file. Problem lines are compared through Lines, which strips the file name
// the tool puts in front. Status 0 stands for success, 1 for content or files the tool turns down,
// and 2 for a call with too few arguments.
const std::string kFixtures = std::string(CAMINS_FIXTURES_DIR) + "/content/";

// 22 quizzes that break no rule: every subject, three questions each, one right answer of three.
Quizes ValidContent() {
  Quizes content;
  for (int k = 0; k < 22; ++k) {
    // numQuestions is 2 although three questions follow: a quiz may hold more than it asks for,
    // and only fewer is a problem. The theme cycles through 0 to 4, so quiz 7 gets theme 2.
    Quiz quiz{"Quiz " + std::to_string(k), "", "2n", k % 5, 0, 2, {}};
    for (int q = 0; q < 3; ++q) {
      // numAnswers 3 means the right answer plus two wrong ones, which is just what the list
      // holds. Timers run 0, 10, 20, so a zero timer counts as valid too.
      quiz.questions.push_back({"Pregunta " + std::to_string(q),
                                "",
                                "",
                                3,
                                0,
                                q * 10,
                                {{"sí", 1, ""}, {"no", 0, ""}, {"potser", 0, ""}}});
    }
    content.quizes.push_back(quiz);
  }
  return content;
}

// Splits text into lines and drops the prefix where a line starts with it. A line without the
// prefix stays whole, so a stray message shows up in the comparison instead of vanishing. "a\nb\n"
// gives two lines, with no empty one for the final newline, and empty text gives none.
std::vector<std::string> Lines(const std::string& text, const std::string& prefix) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    // On a last line without a newline, end is npos and the length is huge; substr cuts it to what
    // is left.
    std::string line = text.substr(start, end - start);
    if (line.rfind(prefix, 0) == 0) line.erase(0, prefix.size());
    lines.push_back(line);
    // Must come before the step below: npos + 1 wraps to 0 and the loop would start over from the
    // first line for ever.
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

TEST(ContentSplitCommand, PrintsEveryMemberAndTheCounts) {
  ProgramResult r = RunTool({"content", "split", kFixtures + "server-22.txt"});
  ASSERT_EQ(r.status, 0) << r.err;
  // ordered_json keeps members in the order they were printed; plain json would sort them by name
  // and the key check below would prove nothing about order.
  nlohmann::ordered_json out = nlohmann::ordered_json::parse(r.out);
  std::vector<std::string> keys;
  for (auto& [key, value] : out.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"quizes", "questionNumMates", "questionNumLlengua",
                                            "questionNumMedi", "questionNumAngles",
                                            "questionNumCastella"}));
  // The five counts add up to 22, the number of quizzes, and a subject without any is still
  // printed as 0.
  EXPECT_EQ(out["questionNumMates"], 2);
  EXPECT_EQ(out["questionNumLlengua"], 1);
  EXPECT_EQ(out["questionNumMedi"], 18);
  EXPECT_EQ(out["questionNumAngles"], 0);
  EXPECT_EQ(out["questionNumCastella"], 1);
  ASSERT_EQ(out["quizes"].size(), 22u);
  const nlohmann::ordered_json& quiz = out["quizes"][3];
  // Comparing the dumped text, not single fields, also pins the member order, the numbers staying
  // numbers and the subject name that goes with theme 4.
  EXPECT_EQ(quiz.dump(),
            R"({"title":"Quiz 3","subjectName":"Castellà","grade":"3r","theme":4,"character":0,)"
            R"("numQuestions":1,"questions":[{"title":"Pregunta 3: quant fan 3+1?\nPensa-hi.",)"
            R"("image":"","audio":"","numAnswers":2,"answerType":0,"timer":15,"answers":[)"
            R"({"text":"4","correct":1,"image":""},{"text":"5","correct":0,"image":""}]}]})");
}

TEST(ContentSplitCommand, BrokenAnswersAndMissingFilesExitOne) {
  struct Case {
    std::string file;
    std::string error;
  } cases[] = {
      {kFixtures + "server-21.txt",
       "camins-tool: " + kFixtures + "server-21.txt: the content holds only 21 quiz slices"},
      {kFixtures + "quiz-one.json", "the content holds only 1 quiz slices, 22 are needed"},
      {kFixtures + "no-such-file.txt", "camins-tool: cannot read " + kFixtures + "no-such-file"},
      {kFixtures, "camins-tool: cannot read"},
  };
  for (const Case& c : cases) {
    ProgramResult r = RunTool({"content", "split", c.file});
    EXPECT_EQ(r.status, 1) << c.file;
    EXPECT_EQ(r.out, "") << c.file;
    // Only a part of the message is looked for, so a case may leave out the tool's name or the end
    // of the path.
    EXPECT_NE(r.err.find(c.error), std::string::npos) << c.file << ": " << r.err;
  }
  EXPECT_EQ(RunTool({"content", "split"}).status, 2);
}

// Texts built from the pieces that could mislead the splitter or the JSON writer.
std::string NastyText(std::mt19937& random) {
  static const char* pieces[] = {"]",  "],", "[", "{", "}", "\"",    "\\",   "\\u005d", "\n", "\r",
                                 "\t", " ",  "à", "∞", "😀", "}],[{", "\x7f", "\x01",    "/"};
  std::string text;
  // Takes 0 to 9 pieces, so empty texts occur as well. The 19 is the length of the array and has
  // to change with it, or new pieces are never picked.
  for (int i = static_cast<int>(random() % 10); i > 0; --i) text += pieces[random() % 19];
  return text;
}

TEST(ContentPackCommand, SplitGivesThePackedQuizzesBack) {
  TempDir dir;
  // The fixed seed gives the same texts on each run, so a failing round can be repeated.
  std::mt19937 random(5);
  for (int round = 0; round < 5; ++round) {
    Quizes content = ValidContent();
    // Rounds pack 22 to 26 quizzes. The ones added here go beyond what split gives back, so they
    // test that extra quizzes do no harm to the first 22.
    content.quizes.resize(22 + round);
    for (Quiz& quiz : content.quizes) {
      quiz.title = NastyText(random);
      quiz.subjectName = NastyText(random);
      quiz.grade = NastyText(random);
      // Gives 0 to 6: themes 5 and 6 have no subject, which exercises the other branch of the name
      // correction below.
      quiz.theme = static_cast<std::int32_t>(random() % 7);
      for (Questions& q : quiz.questions) {
        q.title = NastyText(random);
        q.image = NastyText(random);
        q.audio = NastyText(random);
        for (Answers& a : q.answers) a.text = NastyText(random), a.image = NastyText(random);
      }
    }
    std::string in = dir.Write("in.json", ToJson(content).dump());
    // Texts and themes that break the rules: packed all the same, to prove the layout holds any
    // text.
    ProgramResult packed = RunTool({"content", "pack", "--force", in, dir.File("server.txt")});
    ASSERT_EQ(packed.status, 0) << packed.err;
    ProgramResult split = RunTool({"content", "split", dir.File("server.txt")});
    ASSERT_EQ(split.status, 0) << split.err;
    MapResult<Quizes> back = JsonMapper::FromText<Quizes>(split.out);
    ASSERT_TRUE(back) << back.error;
    // Split returns the first 22 quizzes only, so the expected content is cut to the same length
    // before comparing.
    content.quizes.resize(22);
    for (Quiz& quiz : content.quizes) {
      // For a known theme split puts the subject's display name in place of the packed one: theme
      // 3 comes back as "Anglès" whatever was written. For 5 or 6 there is no name, and the packed
      // text has to survive unchanged.
      if (const char* name = SubjectDisplayName(quiz.theme)) quiz.subjectName = name;
    }
    EXPECT_EQ(*back.value, content);
  }
}

TEST(ContentPackCommand, RefusesWhatTheGameCouldNotRead) {
  TempDir dir;
  Quizes short21 = ValidContent();
  short21.quizes.pop_back();
  struct Case {
    std::string document;
    std::string error;
  } cases[] = {
      {ToJson(short21).dump(), "holds 21 quizzes, the game needs 22"},
      {R"({"quizes": [{"theme": "one"}]})", "quizes[0].theme: expected a 32-bit integer"},
      {R"({"quizes": )", "invalid JSON"},
  };
  for (const Case& c : cases) {
    std::string in = dir.Write("in.json", c.document);
    ProgramResult r = RunTool({"content", "pack", in, dir.File("out.txt")});
    EXPECT_EQ(r.status, 1) << c.document;
    EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
    // A refused pack must leave no output behind. All the cases are refused, so they can share one
    // output name.
    EXPECT_FALSE(std::filesystem::exists(dir.File("out.txt")));
  }
  // The content is valid here, so the missing parent folder is the only thing that can fail: pack
  // reports it and does not create the folder.
  ProgramResult unwritable =
      RunTool({"content", "pack", dir.Write("in.json", ToJson(ValidContent()).dump()),
               dir.File("no/such/folder/out.txt")});
  EXPECT_EQ(unwritable.status, 1);
  EXPECT_NE(unwritable.err.find("cannot write"), std::string::npos) << unwritable.err;
}

TEST(ContentCheckCommand, ValidContentPassesInBothForms) {
  TempDir dir;
  std::string document = dir.Write("content.json", ToJson(ValidContent()).dump(2));
  ProgramResult r = RunTool({"content", "check", document});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, document + ": 22 quizzes, no problems found\n");
  // Packed without --force, so this also shows that pack accepts content the check has passed.
  ASSERT_EQ(RunTool({"content", "pack", document, dir.File("server.txt")}).status, 0);
  ProgramResult layout = RunTool({"content", "check", dir.File("server.txt")});
  EXPECT_EQ(layout.status, 0) << layout.out;
}

// The game splits whatever a server sends; a layout that happens to be a JSON object as well used
// to be read as a document without "quizes", so the check saw no quiz at all.
TEST(ContentCheckCommand, AServerLayoutThatIsAlsoAJsonObjectIsReadAsTheGameReadsIt) {
  TempDir dir;
  const Quizes content = ValidContent();
  std::string layout = "{";
  // Builds {"q0": [{...}], "q1": [{...}], ...}: one JSON object whose members each hold an array
  // with a single quiz. It has no "quizes" member, yet cutting it up as a server answer still
  // yields 22 quizzes.
  for (std::size_t k = 0; k < content.quizes.size(); ++k)
    layout += (k ? ",\n\"q" : "\"q") + std::to_string(k) + "\": [" +
              ToJson(content.quizes[k]).dump() + "]";
  layout += "}";
  // Guards the premise: if the text were not a JSON object, the test would pass without touching
  // the ambiguous case.
  ASSERT_TRUE(nlohmann::json::parse(layout).is_object());
  std::string file = dir.Write("object-layout.txt", layout);
  ProgramResult r = RunTool({"content", "check", file});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, file + ": 22 quizzes, no problems found\n");

  Quizes broken = content;
  // A clean result alone could also come from a check that looks at nothing. A fault in quiz 4,
  // reported under its own index and title, shows that the quizzes are really read.
  broken.quizes[4].theme = 9;
  layout = "{";
  for (std::size_t k = 0; k < broken.quizes.size(); ++k)
    layout +=
        (k ? ",\"q" : "\"q") + std::to_string(k) + "\": [" + ToJson(broken.quizes[k]).dump() + "]";
  file = dir.Write("object-layout.txt", layout + "}");
  r = RunTool({"content", "check", file});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(Lines(r.out, file + ": "),
            std::vector<std::string>{"quizes[4] \"Quiz 4\": unknown theme 9 (0 Mates, 1 Llengua, 2 "
                                     "Medi, 3 Anglès, 4 Castellà)"});
}

// What the check rejects the game would not play, so packing it is refused with the check's own
// lines, unless asked for all the same.
TEST(ContentPackCommand, RefusesContentThatBreaksARuleUnlessForced) {
  TempDir dir;
  Quizes content = ValidContent();
  // Two faults in different quizzes, a theme just past the last subject and an unknown answer
  // type, so two lines and a count of 2 are expected.
  content.quizes[3].theme = 5;
  content.quizes[7].questions[1].answerType = 7;
  std::string in = dir.Write("in.json", ToJson(content).dump());
  // Check runs on the same file as pack, so both outputs carry the same path and can be compared
  // whole.
  ProgramResult check = RunTool({"content", "check", in});
  EXPECT_EQ(check.status, 1);
  ProgramResult r = RunTool({"content", "pack", in, dir.File("out.txt")});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, check.out) << "the same lines as the check";
  EXPECT_EQ(Lines(r.out, in + ": ").size(), 2u) << r.out;
  EXPECT_NE(r.err.find("2 problems; nothing written"), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(dir.File("out.txt")));

  // Has to follow the refusal: this run creates out.txt, and the test above that nothing was
  // written would fail after it. Forcing still prints the problems but exits with 0.
  ProgramResult forced = RunTool({"content", "pack", "--force", in, dir.File("out.txt")});
  EXPECT_EQ(forced.status, 0) << forced.err;
  EXPECT_EQ(forced.out, check.out);
  EXPECT_TRUE(std::filesystem::exists(dir.File("out.txt")));
}

TEST(ContentCheckCommand, OneLinePerProblem) {
  struct Case {
    std::function<void(Quizes&)> change;
    // The full list in order, as one change may break two rules. Marking a second answer right
    // leaves 2 right and 1 wrong, while numAnswers 3 needs 2 wrong, hence two lines.
    std::vector<std::string> lines;
  } cases[] = {
      {[](Quizes& c) { c.quizes[1].questions[2].answers[0].correct = 0; },
       {"quizes[1].questions[2]: 0 right answers, exactly 1 is needed"}},
      {[](Quizes& c) { c.quizes[0].questions[0].answers[2].correct = 1; },
       {"quizes[0].questions[0]: 2 right answers, exactly 1 is needed",
        "quizes[0].questions[0]: numAnswers 3 needs 2 wrong answers, it has 1"}},
      {[](Quizes& c) { c.quizes[4].questions[1].numAnswers = 4; },
       {"quizes[4].questions[1]: numAnswers 4 needs 3 wrong answers, it has 2"}},
      {[](Quizes& c) { c.quizes[5].numQuestions = 4; },
       {"quizes[5] \"Quiz 5\": 3 questions, numQuestions asks for 4"}},
      {[](Quizes& c) { c.quizes[6].theme = 5; },
       {"quizes[6] \"Quiz 6\": unknown theme 5 (0 Mates, 1 Llengua, 2 Medi, 3 Anglès, 4 "
        "Castellà)"}},
      {[](Quizes& c) { c.quizes.resize(21); }, {"the content holds 21 quizzes, 22 are needed"}},
      {[](Quizes& c) { c.quizes[2].questions[0].answerType = 2; },
       {"quizes[2].questions[0]: answerType 2 is neither 0 (text answers) nor 1 (picture "
        "answers)"}},
      {[](Quizes& c) { c.quizes[3].questions[1].timer = -5; },
       {"quizes[3].questions[1]: negative timer -5"}},
      {[](Quizes& c) {
         Questions& q = c.quizes[7].questions[0];
         // As a picture question each answer needs an image. Answers 0 and 2 get one, so the line
         // must name answers[1] and no other.
         q.answerType = 1;
         q.answers[0].image = "sol.png";
         q.answers[2].image = "lluna.png";
       },
       {"quizes[7].questions[0].answers[1]: picture answer without an image"}},
      {[](Quizes& c) { c.quizes[8].questions[2].title = ""; },
       {"quizes[8].questions[2]: no title, image or audio, so nothing is asked"}},
      {[](Quizes& c) { c.quizes[9].questions[0].numAnswers = 1; },
       {"quizes[9].questions[0]: numAnswers 1 is outside 2 to 4 (the right answer and up to "
        "three wrong ones)"}},
  };
  TempDir dir;
  for (const Case& c : cases) {
    // Fresh content for each case keeps an earlier change from adding lines to a later one.
    Quizes content = ValidContent();
    c.change(content);
    std::string file = dir.Write("content.json", ToJson(content).dump());
    ProgramResult r = RunTool({"content", "check", file});
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_EQ(Lines(r.out, file + ": "), c.lines);
  }
}

TEST(ContentCheckCommand, UnreadableContentIsOneLine) {
  struct Case {
    std::string text;
    std::string line;
  } cases[] = {
      {R"({"quizes": [{"numQuestions": "3"}]})",
       "quizes[0].numQuestions: expected a 32-bit integer, found a string"},
      {"[[{\"theme\": 1}]]", "the content holds only 1 quiz slices, 22 are needed"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    std::string file = dir.Write("content.txt", c.text);
    ProgramResult r = RunTool({"content", "check", file});
    EXPECT_EQ(r.status, 1);
    std::vector<std::string> lines = Lines(r.out, file + ": ");
    // Stops here on any other count, since the next line indexes the first element.
    ASSERT_EQ(lines.size(), 1u) << r.out;
    // Compares only the beginning, so the message may go on after the expected text.
    EXPECT_EQ(lines[0].substr(0, c.line.size()), c.line);
  }
}

}  // namespace
}  // namespace camins
