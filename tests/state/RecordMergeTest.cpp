// Two copies of one pupil's record merged: nothing either holds is lost, and what can only have
// one value (position, settings) comes from the newer.
#include <gtest/gtest.h>

#include "engine/base/GameError.h"
#include "state/ProgressJson.h"
#include "state/RecordMerge.h"

namespace camins {
namespace {

// Two modules of three points keep the table readable; the rule does not depend on the sizes.
StampedRecord Record(std::int64_t at, std::vector<std::int32_t> scores,
                     std::vector<std::int32_t> position, std::vector<bool> progress,
                     bool sound = true) {
  // The tutorials are the same in every record built here, and timeLimit and repeatSound keep
  // their defaults, so a difference between two copies comes from the arguments alone.
  StampedRecord r;
  r.savedAt = at;
  r.data.nCorrectAnswers = std::move(scores);
  r.data.playerPoint = std::move(position);
  r.data.haveProgress = std::move(progress);
  r.data.soundON = sound;
  r.data.tutorialsEnd = std::vector<bool>{false, false};
  return r;
}

// In the first case the scores 5, 0, 3 and 2, 4, 3 merge to 5, 4, 3, point by point. The newer
// copy's position 2 wins for module 0, but its -1 for module 1 means nothing was recorded, so the
// older copy's 0 is taken. The progress flags are joined with "or".
TEST(RecordMerge, KeepsEveryBestScoreAndTheNewerPosition) {
  struct Case {
    const char* name;
    StampedRecord a, b;
    std::vector<std::int32_t> scores, position;
    std::vector<bool> progress;
    bool sound;
  } cases[] = {
      {"best score per point, whichever copy holds it",
       Record(20, {5, 0, 3, 0, 0, 0}, {2, -1}, {true, false}),
       Record(10, {2, 4, 3, 0, 0, 1}, {1, 0}, {true, true}),
       {5, 4, 3, 0, 0, 1},
       {2, 0},
       {true, true},
       true},
      {"the older copy first: the position is still the newer one's",
       Record(10, {0, 0, 0, 0, 0, 0}, {1, 1}, {true, true}, false),
       Record(20, {0, 0, 0, 0, 0, 0}, {2, 0}, {true, true}, true),
       {0, 0, 0, 0, 0, 0},
       {2, 0},
       {true, true},
       true},
      {"a position the newer copy never recorded keeps the older one",
       Record(20, {1, 0, 0, 0, 0, 0}, {-1, 3}, {false, true}),
       Record(10, {0, 0, 0, 0, 0, 0}, {4, -1}, {true, false}),
       {1, 0, 0, 0, 0, 0},
       {4, 3},
       {true, true},
       true},
      {"a longer record (a module more) keeps its extra rows",
       Record(20, {1, 1, 1}, {0}, {true}),
       Record(10, {0, 2, 0, 7, 7, 7}, {1, 2}, {true, true}),
       {1, 2, 1, 7, 7, 7},
       {0, 2},
       {true, true},
       true},
      {"equal times: the first copy counts as the newer",
       Record(10, {0, 0, 0, 0, 0, 0}, {1, 1}, {false, false}, false),
       Record(10, {0, 0, 0, 0, 0, 0}, {2, 2}, {false, false}, true),
       {0, 0, 0, 0, 0, 0},
       {1, 1},
       {false, false},
       false},
  };
  for (const Case& c : cases) {
    StampedRecord m = RecordMerge::Merge(c.a, c.b);
    EXPECT_EQ(*m.data.nCorrectAnswers, c.scores) << c.name;
    EXPECT_EQ(*m.data.playerPoint, c.position) << c.name;
    EXPECT_EQ(*m.data.haveProgress, c.progress) << c.name;
    EXPECT_EQ(m.data.soundON, c.sound) << c.name;
    // The merged record carries the later time, so merging it again with the older copy still
    // treats it as the newer.
    EXPECT_EQ(m.savedAt, std::max(c.a.savedAt, c.b.savedAt)) << c.name;
    // The order of the two copies changes nothing but a tie.
    if (c.a.savedAt != c.b.savedAt) {
      // The whole records are compared, settings included. Ties are left out because the first
      // argument wins them: swapping the last case would give position 2, 2 and sound on.
      EXPECT_EQ(RecordMerge::Merge(c.b, c.a), m) << c.name;
    }
  }
}

TEST(RecordMerge, AMissingArrayTakesTheOtherCopys) {
  StampedRecord empty;
  // The empty copy is the newer one on purpose: its missing arrays must not wipe out what the
  // older copy holds.
  empty.savedAt = 30;
  StampedRecord full = Record(10, {1, 2, 3, 4, 5, 6}, {0, 1}, {true, true});
  StampedRecord m = RecordMerge::Merge(empty, full);
  EXPECT_EQ(m.data.nCorrectAnswers, full.data.nCorrectAnswers);
  EXPECT_EQ(m.data.playerPoint, full.data.playerPoint);
}

TEST(ProgressJson, RoundTripsAPostAndRefusesWhatIsOutOfRange) {
  ProgressPost post;
  post.pupil = 7;
  post.record = Record(1767000000, {5, 0, 3, 0, 0, 0}, {2, -1}, {true, false});
  QuizResult r;
  r.uid = "00ff12";
  r.module = 1;
  r.point = 21;
  r.subject = 3;
  r.score = 4;
  r.questions = 5;
  r.seconds = 61;
  r.playedAt = 1767000000;
  // The quotation marks and the letters outside ASCII check that escaping and encoding survive the
  // round trip.
  r.answers = {{"Quant fan 2 + 2?", false}, {"\"Cat\" és…", true}};
  post.results = {r};
  EXPECT_EQ(ProgressJson::FromJson(ProgressJson::ToJson(post)), post);

  // In order: a list instead of an object, pupil 0, no results, a malformed uid, a score of 6 out
  // of 5 questions, a negative module, and a record with most of its members missing.
  const char* refused[] = {
      "[]",
      "{\"pupil\": 0, \"results\": []}",
      "{\"pupil\": 1}",
      "{\"pupil\": 1, \"results\": [{\"uid\": \"XYZ\", \"module\": 0, \"point\": 0, \"subject\": 0,"
      " \"score\": 0, \"questions\": 1, \"seconds\": 1, \"playedAt\": 1}]}",
      "{\"pupil\": 1, \"results\": [{\"uid\": \"ab\", \"module\": 0, \"point\": 0, \"subject\": 0,"
      " \"score\": 6, \"questions\": 5, \"seconds\": 1, \"playedAt\": 1}]}",
      "{\"pupil\": 1, \"results\": [{\"uid\": \"ab\", \"module\": -1, \"point\": 0, \"subject\": 0,"
      " \"score\": 0, \"questions\": 5, \"seconds\": 1, \"playedAt\": 1}]}",
      "{\"pupil\": 1, \"record\": {\"savedAt\": 1, \"record\": {\"playerPoint\": []}},"
      " \"results\": []}",
  };
  // Every refusal has to be a GameError, so a caller needs only that one catch for bad input.
  for (const char* text : refused) EXPECT_THROW(ProgressJson::FromJson(text), GameError) << text;
}

}  // namespace
}  // namespace camins
