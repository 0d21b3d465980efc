// The queue of progress a tablet owes the classroom server: what an acknowledgement takes out and
// what it leaves, and a broken queue file kept aside rather than overwritten.
#include <gtest/gtest.h>

#include "engine/files/PosixFileWriter.h"
#include "state/ProgressOutbox.h"
#include "support/Fixtures.h"

namespace camins {
namespace {

QuizResult Result(const std::string& uid, std::int32_t score) {
  QuizResult r;
  r.uid = uid;
  r.score = score;
  r.questions = 5;
  r.playedAt = 1767000000;
  return r;
}

StampedRecord Record(std::int64_t at) {
  StampedRecord r;
  r.savedAt = at;
  r.data.playerPoint = std::vector<std::int32_t>{1};
  r.data.nCorrectAnswers = std::vector<std::int32_t>(22, 0);
  r.data.haveProgress = std::vector<bool>{true};
  return r;
}

TEST(ProgressOutbox, AnAcknowledgementTakesOutOnlyWhatWasSent) {
  test::TempDir dir;
  PosixFileWriter writer;
  ProgressOutbox outbox(dir.File("pupils/4"), 4, writer);
  EXPECT_TRUE(outbox.Empty());
  ASSERT_TRUE(outbox.Add(Record(10), {Result("a1", 3)}, {2}));
  ProgressPost sent = outbox.Pending();
  EXPECT_EQ(sent.pupil, 4);
  // Played while the post was on its way: a newer record and one more result.
  ASSERT_TRUE(outbox.Add(Record(20), {Result("a2", 5)}, {}));
  ASSERT_TRUE(outbox.Acknowledge(sent));
  ProgressPost left = outbox.Pending();
  ASSERT_EQ(left.results.size(), 1u);
  EXPECT_EQ(left.results[0].uid, "a2");
  ASSERT_TRUE(left.record);
  EXPECT_EQ(left.record->savedAt, 20);
  EXPECT_TRUE(left.resets.empty());
  // Sent whole: the file goes.
  ASSERT_TRUE(outbox.Acknowledge(left));
  EXPECT_TRUE(outbox.Empty());
  EXPECT_FALSE(std::filesystem::exists(outbox.Path()));
}

TEST(ProgressOutbox, ABrokenQueueIsKeptAsideNotOverwritten) {
  test::TempDir dir;
  dir.Write("pupils/4/outbox.json", "{\"pupil\": 4, \"results\": [");
  PosixFileWriter writer;
  ProgressOutbox outbox(dir.File("pupils/4"), 4, writer);
  EXPECT_TRUE(outbox.Empty());
  EXPECT_EQ(dir.Read("pupils/4/outbox.json.unreadable"), "{\"pupil\": 4, \"results\": [");
  ASSERT_TRUE(outbox.Add(Record(10), {Result("b1", 1)}, {}));
  EXPECT_EQ(outbox.Pending().results.size(), 1u);
}

}  // namespace
}  // namespace camins
