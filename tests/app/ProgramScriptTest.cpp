// The real program playing scripts: from a file and from standard input, its exit status after a
// clean end, a failed check and a broken script, and the picture a screenshot line leaves.
#include <gtest/gtest.h>

#include "sdl/HeadlessScreen.h"
#include "support/Fixtures.h"

namespace camins::test {
namespace {

// Starts the program on short scripts and judges it from outside, by exit status, error output and
// the file it leaves. Status 0 means the script ended cleanly, 1 that a line failed while playing,
// and 2 that the script could not be read or parsed. Scripts come from a file or, with "-", from
// the string handed over as standard input.
TEST(ProgramScript, ACleanRunEndsWithStatusZeroAndLeavesItsScreenshot) {
  TempDir dir;
  std::string shot = dir.File("first.png");
  std::string script = dir.Write("run.camins",
                                 "frames 3\n"
                                 "try tap-text \"Juga\"\n"
                                 "wait 0.1\n"
                                 "screenshot " +
                                     shot +
                                     "\n"
                                     "expect-hidden No Such Object\n"
                                     "quit\n"
                                     "expect-text \"never reached\"\n");
  ProgramResult r = RunCamins(dir, {"--script", script});
  EXPECT_EQ(r.status, 0) << r.err;
  Picture picture(shot);
  ASSERT_TRUE(picture.ok()) << r.err;
  // The size matches the 640x360 that RunCamins passes to every run.
  EXPECT_EQ(picture.width(), 640);
  EXPECT_EQ(picture.height(), 360);
}

TEST(ProgramScript, AFailedCheckEndsWithStatusOneAndSaysWhere) {
  TempDir dir;
  ProgramResult r = RunCamins(dir, {"--script", "-"},
                              "# from standard input\nframes 2\nexpect-text \"Cap pantalla\"\n");
  EXPECT_EQ(r.status, 1);
  // The comment line counts too, so the third line of the input is the one named.
  EXPECT_NE(r.err.find("script line 3: expect-text \"Cap pantalla\": no shown label contains "
                       "\"Cap pantalla\""),
            std::string::npos)
      << r.err;

  r = RunCamins(dir, {"--script", "-"}, "wait-until shown Nobody timeout 0.2\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("timed out after 0.2 s"), std::string::npos) << r.err;

  // The frame limit ends the game before the script.
  r = RunCamins(dir, {"--frames", "3", "--script", "-"}, "wait 5\n");
  // Three frames pass long before the five seconds are up, so the wait is cut off and counts as a
  // failure.
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("script line 1: the game ended before the script did"), std::string::npos);
}

TEST(ProgramScript, ABrokenOrMissingScriptStopsTheRunBeforeItStarts) {
  TempDir dir;
  ProgramResult r = RunCamins(dir, {"--script", "-"}, "frames 1\ntapp 1 2\nwait\n");
  EXPECT_EQ(r.status, 2);
  // Both bad lines are reported in one go, each with its own number, although the first line is
  // good.
  EXPECT_NE(r.err.find("camins: the script on standard input has errors:\n"
                       "  line 2: unknown command \"tapp\"\n"
                       "  line 3: wait wants seconds, e.g. wait 0.5\n"),
            std::string::npos)
      << r.err;
  // A line that fails while playing is reported with this prefix, as the tests above show.
  EXPECT_EQ(r.err.find("script line 1"), std::string::npos);  // nothing ran

  r = RunCamins(dir, {"--script", dir.File("missing.camins")});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("cannot read the script " + dir.File("missing.camins")), std::string::npos);
  r = RunCamins(dir, {"--script", dir.File("")});  // a folder
  EXPECT_EQ(r.status, 2);
}

}  // namespace
}  // namespace camins::test
