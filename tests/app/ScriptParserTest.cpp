// Reading automation scripts: every command's arguments, names with spaces, quoted texts, the
// try prefix, comments, and a clear error for each kind of bad line.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "app/ScriptParser.h"

namespace camins::app {
namespace {

// Hands script text to ScriptParser::Parse and compares the commands and errors it returns;
// nothing is played. Two helpers cover single lines: one expects exactly one command and no error,
// the other no command and one error, whose message it returns. The table tests go through these
// helpers, while tests of line numbers, mixed good and bad lines and random bytes call the parser
// directly.
ScriptCommand One(const std::string& line) {
  Script s = ScriptParser::Parse(line);
  EXPECT_TRUE(s.ok()) << line << ": " << (s.ok() ? "" : s.errors[0].message);
  EXPECT_EQ(s.commands.size(), 1u) << line;
  // A failed EXPECT does not stop the function, so the empty list is caught here before it is
  // indexed.
  return s.commands.empty() ? ScriptCommand{} : s.commands[0];
}

// With any number of errors other than one it returns that number in brackets, such as "(0)",
// which matches no expected message and so fails the caller's comparison.
std::string Error(const std::string& line) {
  Script s = ScriptParser::Parse(line);
  EXPECT_TRUE(s.commands.empty()) << line;
  return s.errors.size() == 1 ? s.errors[0].message : "(" + std::to_string(s.errors.size()) + ")";
}

TEST(ScriptParser, ReadsEachCommandsArguments) {
  ScriptCommand c = One("frames 12");
  EXPECT_EQ(c.op, ScriptOp::Frames);
  EXPECT_EQ(c.frames, 12);

  c = One("wait 0.25");
  EXPECT_EQ(c.op, ScriptOp::Wait);
  EXPECT_FLOAT_EQ(c.seconds, 0.25f);

  // Two numbers make a point. Words that only begin with a digit, as in "3D Button" below, make a
  // name, while a lone number is an error.
  c = One("tap 960 540.5");
  EXPECT_EQ(c.op, ScriptOp::TapAt);
  EXPECT_EQ(c.from, (Vector2{960, 540.5f}));

  // A name is the rest of the line, spaces, digits and brackets included.
  c = One("tap   QuizPointUI (3)  ");
  EXPECT_EQ(c.op, ScriptOp::TapName);
  EXPECT_EQ(c.target, "QuizPointUI (3)");
  // The source keeps the spacing inside the line and loses only the blanks at its end.
  EXPECT_EQ(c.source, "tap   QuizPointUI (3)");
  EXPECT_EQ(One("tap 3D Button").target, "3D Button");

  c = One("tap-text \"Mòdul \\\"1\\\" \\\\ a\"");
  EXPECT_EQ(c.op, ScriptOp::TapText);
  EXPECT_EQ(c.target, "Mòdul \"1\" \\ a");

  // Coordinates may be negative, so a drag can end off the screen; its duration may not.
  c = One("drag 1400 500 400 -20 0.5");
  EXPECT_EQ(c.op, ScriptOp::Drag);
  EXPECT_EQ(c.from, (Vector2{1400, 500}));
  EXPECT_EQ(c.to, (Vector2{400, -20}));
  EXPECT_FLOAT_EQ(c.seconds, 0.5f);

  c = One("pinch 960 540 400 150 1");
  EXPECT_EQ(c.op, ScriptOp::Pinch);
  EXPECT_EQ(c.from, (Vector2{960, 540}));
  EXPECT_FLOAT_EQ(c.startDistance, 400);
  EXPECT_FLOAT_EQ(c.endDistance, 150);
  EXPECT_FLOAT_EQ(c.seconds, 1);

  // The ending is accepted in capitals too, and a file name may hold spaces without quotes.
  c = One("screenshot out/map 1.PNG");
  EXPECT_EQ(c.op, ScriptOp::Screenshot);
  EXPECT_EQ(c.target, "out/map 1.PNG");

  EXPECT_EQ(One("expect-text \"Juga\"").op, ScriptOp::ExpectText);
  EXPECT_EQ(One("expect-log \"saved\"").target, "saved");
  c = One("expect-shown Canvas/Panel (2)");
  EXPECT_EQ(c.op, ScriptOp::ExpectShown);
  EXPECT_EQ(c.target, "Canvas/Panel (2)");
  EXPECT_EQ(One("expect-hidden Loading").op, ScriptOp::ExpectHidden);
  // The parser hands the star on as written; matching it against objects is left to the driver.
  c = One("expect-on-screen QuizPointUI *");
  EXPECT_EQ(c.op, ScriptOp::ExpectOnScreen);
  EXPECT_EQ(c.target, "QuizPointUI *");
  // The names are split at a slash with spaces around it, and extra spaces are dropped. A slash
  // without spaces, as in "Canvas/Panel (2)" above, belongs to the name.
  c = One("expect-apart QuizPointUI (3) /  Score Board");
  EXPECT_EQ(c.op, ScriptOp::ExpectApart);
  EXPECT_EQ(c.target, "QuizPointUI (3)");
  EXPECT_EQ(c.other, "Score Board");
  EXPECT_EQ(One("quit").op, ScriptOp::Quit);
}

TEST(ScriptParser, WaitUntilTakesFourConditionsAndAnOptionalTimeout) {
  struct Case {
    const char* line;
    ScriptCondition condition;
    const char* target;
    float timeout;
  };
  // A timeout counts only as a closing "timeout" with a number after it. "Late timeout" has no
  // number, so the word stays in the name, and inside quotes it is plain text. Without one the
  // limit is 10 seconds.
  const Case cases[] = {
      {"wait-until shown QuizPointUI (3)", ScriptCondition::Shown, "QuizPointUI (3)", 10},
      {"wait-until shown Quiz Panel timeout 2.5", ScriptCondition::Shown, "Quiz Panel", 2.5f},
      {"wait-until shown Late timeout", ScriptCondition::Shown, "Late timeout", 10},
      {"wait-until text \"Molt bé!\"", ScriptCondition::Text, "Molt bé!", 10},
      {"wait-until text \"a timeout 3\" timeout 3", ScriptCondition::Text, "a timeout 3", 3},
      {"wait-until log \"content ready\" timeout 30", ScriptCondition::Log, "content ready", 30},
      {"wait-until scene Quiz", ScriptCondition::Scene, "Quiz", 10},
  };
  for (const Case& k : cases) {
    ScriptCommand c = One(k.line);
    EXPECT_EQ(c.op, ScriptOp::WaitUntil) << k.line;
    EXPECT_EQ(c.condition, k.condition) << k.line;
    EXPECT_EQ(c.target, k.target) << k.line;
    // The field that holds the length of a wait holds the time limit here.
    EXPECT_FLOAT_EQ(c.seconds, k.timeout) << k.line;
  }
}

TEST(ScriptParser, SkipsCommentsAndBlankLinesAndCountsLinesFromOne) {
  Script s =
      ScriptParser::Parse("# a script\r\n\n   \t\nframes 1\r\n  # indented comment\ntry tap Go\n");
  ASSERT_TRUE(s.ok());
  ASSERT_EQ(s.commands.size(), 2u);
  EXPECT_EQ(s.commands[0].line, 4);
  EXPECT_FALSE(s.commands[0].isTry);
  EXPECT_EQ(s.commands[1].line, 6);
  EXPECT_TRUE(s.commands[1].isTry);
  EXPECT_EQ(s.commands[1].target, "Go");
  // The prefix is taken off the command but stays in the source.
  EXPECT_EQ(s.commands[1].source, "try tap Go");
  EXPECT_TRUE(ScriptParser::Parse("").commands.empty());
  EXPECT_TRUE(ScriptParser::Parse("").ok());
}

TEST(ScriptParser, EachBadLineGetsAClearError) {
  struct Case {
    const char* line;
    const char* error;
  };
  // Messages are compared whole, so rewording one in the parser means changing it here. Several
  // rows guard the number reading: "1e3" and "nan" are refused although common conversion
  // functions take them, and a frame count too long for 64 bits gets the message about the limit,
  // not the one about the form.
  const Case cases[] = {
      {"tapp 3 4", "unknown command \"tapp\""},
      {"Frames 3", "unknown command \"Frames\""},
      {"frames", "frames wants a whole number of frames, e.g. frames 10"},
      {"frames 2.5", "frames wants a whole number of frames, e.g. frames 10"},
      {"frames -1", "frames wants a whole number of frames, e.g. frames 10"},
      {"frames 99999999999999999999", "frames wants at most 100000000"},
      {"wait", "wait wants seconds, e.g. wait 0.5"},
      {"wait soon", "wait wants seconds, e.g. wait 0.5"},
      {"wait -1", "wait wants seconds, e.g. wait 0.5"},
      {"wait 1e3", "wait wants seconds, e.g. wait 0.5"},
      {"wait nan", "wait wants seconds, e.g. wait 0.5"},
      {"wait 100000", "wait wants seconds, e.g. wait 0.5"},
      {"wait-until", "wait-until wants shown NAME, text \"T\", log \"L\" or scene NAME"},
      {"wait-until visible X", "wait-until wants shown NAME, text \"T\", log \"L\" or scene NAME"},
      {"wait-until shown", "wait-until shown wants a name"},
      {"wait-until shown timeout 3", "wait-until shown wants a name"},
      {"wait-until scene Quiz timeout 0", "timeout wants seconds above 0, e.g. timeout 5"},
      {"wait-until text Hola",
       "wait-until text wants a text in double quotes, e.g. wait-until text \"Juga\""},
      {"wait-until log \"x\" later",
       "wait-until log takes only \"timeout S\" after the closing quote"},
      {"tap", "tap wants X Y or an object's name"},
      {"tap 100", "tap wants X Y in screen pixels, e.g. tap 960 540"},
      {"tap 1 2 3", "tap wants X Y in screen pixels, e.g. tap 960 540"},
      {"tap 1 200000", "tap wants X Y in screen pixels, e.g. tap 960 540"},
      {"tap-text Juga", "tap-text wants a text in double quotes, e.g. tap-text \"Juga\""},
      {"tap-text \"Juga", "tap-text: the text has no closing quote"},
      {"tap-text \"\"", "tap-text wants a text that is not empty"},
      {"expect-text \"a\" \"b\"", "expect-text takes nothing after the closing quote"},
      {"expect-log", "expect-log wants a text in double quotes, e.g. expect-log \"Juga\""},
      {"expect-shown", "expect-shown wants an object's name"},
      {"expect-hidden   ", "expect-hidden wants an object's name"},
      {"drag 1 2 3 4", "drag wants X1 Y1 X2 Y2 S, e.g. drag 1400 500 400 500 0.5"},
      {"drag 1 2 3 4 -1", "drag wants X1 Y1 X2 Y2 S, e.g. drag 1400 500 400 500 0.5"},
      {"pinch 1 2 -3 4 1", "pinch wants CX CY D1 D2 S, e.g. pinch 960 540 400 150 0.5"},
      {"pinch 1 2 3 4 5 6", "pinch wants CX CY D1 D2 S, e.g. pinch 960 540 400 150 0.5"},
      {"screenshot", "screenshot wants a file name ending in .png"},
      {"screenshot shot.jpg", "screenshot wants a file name ending in .png"},
      {"screenshot .png", "screenshot wants a file name ending in .png"},
      {"screenshot a\x01.png", "screenshot: the file name has control characters"},
      {"quit now", "quit takes nothing after it"},
      {"expect-on-screen", "expect-on-screen wants an object's name"},
      {"expect-apart A", "expect-apart wants NAME / NAME, e.g. expect-apart StartButton / Tagline"},
      {"expect-apart A/B",
       "expect-apart wants NAME / NAME, e.g. expect-apart StartButton / Tagline"},
      {"expect-apart A / ",
       "expect-apart wants NAME / NAME, e.g. expect-apart StartButton / Tagline"},
      {"expect-apart A / B / C",
       "expect-apart wants NAME / NAME, e.g. expect-apart StartButton / Tagline"},
      {"try", "try wants a command after it"},
      {"try try tap A", "try wants a command after it"},
  };
  // The line is streamed so that a failure names its row of the table.
  for (const Case& k : cases) EXPECT_EQ(Error(k.line), k.error) << k.line;
}

TEST(ScriptParser, ReportsEveryBadLineAndKeepsTheGoodOnes) {
  Script s = ScriptParser::Parse("frames 1\nfly away\ntap Go\nwait x\n");
  ASSERT_EQ(s.errors.size(), 2u);
  EXPECT_EQ(s.errors[0].ToString(), "line 2: unknown command \"fly\"");
  EXPECT_EQ(s.errors[1].line, 4);
  EXPECT_EQ(s.commands.size(), 2u);

  // A long unknown word is cut short in the message, never inside a letter.
  std::string word(100, 'x');
  // These two bytes form one letter in UTF-8, at positions 39 and 40. A cut after 40 bytes would
  // keep only its first half, so the message must stop after 39.
  word[39] = '\xC3';
  word[40] = '\xA0';
  std::string message = ScriptParser::Parse(word).errors.at(0).message;
  EXPECT_EQ(message, "unknown command \"" + std::string(39, 'x') + "...\"");
}

TEST(ScriptParser, AnyBytesGiveCommandsOrErrorsForRealLines) {
  // Random text over the script's alphabet and raw bytes; every result names a line that exists.
  const std::string alphabet = "tapwaiexfrmsuhon-\"\\ \t\n#0123456789.";
  // The fixed seed gives the same texts on every run, so a failure can be repeated.
  std::mt19937 rng(7);
  // Odd rounds draw from the alphabet, which can spell pieces of commands, quotes and numbers;
  // even rounds use all 256 byte values.
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    int length = std::uniform_int_distribution<int>(0, 80)(rng);
    for (int i = 0; i < length; ++i)
      text += round % 2 ? alphabet[rng() % alphabet.size()] : char(rng() % 256);
    // A text without a line break still has one line, hence the added 1. For a text that ends in a
    // break this counts one empty line more, so the bound is not too low.
    int lines = 1 + int(std::count(text.begin(), text.end(), '\n'));
    Script s = ScriptParser::Parse(text);
    for (const ScriptCommand& c : s.commands) {
      EXPECT_GE(c.line, 1);
      EXPECT_LE(c.line, lines);
    }
    for (const ScriptError& e : s.errors) {
      EXPECT_GE(e.line, 1);
      EXPECT_LE(e.line, lines);
      // An error without words would leave the writer of a script with a line number and no
      // reason.
      EXPECT_FALSE(e.message.empty());
    }
  }
}

}  // namespace
}  // namespace camins::app
