// The save tool's JSON form of the stored record: exact one-line output, strict input.
#include <gtest/gtest.h>

#include "engine/base/GameError.h"
#include "state/PlayerDataJson.h"

namespace camins {
namespace {

TEST(PlayerDataJson, WritesOneLineInFileOrderWithNulls) {
  PlayerDataForSerialization d;
  d.playerPoint = std::vector<std::int32_t>{-1, 2147483647};
  // An empty array and a missing one are different things: this is written as [], while the
  // scores, never set, become null. Reading the text back has to keep the two apart.
  d.haveProgress = std::vector<bool>{};
  d.soundON = true;
  EXPECT_EQ(PlayerDataJson::ToJson(d),
            R"({"playerPoint":[-1,2147483647],"nCorrectAnswers":null,"haveProgress":[],)"
            R"("timeLimit":false,"soundON":true,"repeatSound":false,"tutorialsEnd":null})");
  EXPECT_EQ(PlayerDataJson::FromJson(PlayerDataJson::ToJson(d)), d);
}

TEST(PlayerDataJson, RefusesWhatIsNotARecord) {
  // The valid remainder of a record without playerPoint and without the outer braces. Each case
  // puts its own beginning in front, so only the fault under test is wrong.
  const std::string good =
      R"("nCorrectAnswers":[],"haveProgress":[true],"timeLimit":true,"soundON":true,)"
      R"("repeatSound":true,"tutorialsEnd":null)";
  struct Case {
    std::string text;
    const char* messagePart;
  };
  // The first case lacks its closing brace. The numbers 2147483648 and -2147483649 lie one step
  // outside the 32-bit range on either side. A misspelt member is refused even when all the
  // required ones are present, and 1 is not accepted for true.
  const Case cases[] = {
      {"{\"playerPoint\":[1]," + good, "not valid JSON"},
      {"[1,2]", "not an object"},
      {"{" + good + "}", "member 'playerPoint' is missing"},
      {"{\"playerPoint\":[1]," + good + ",\"playerPiont\":[]}", "unknown member 'playerPiont'"},
      {"{\"playerPoint\":[2147483648]," + good + "}", "playerPoint[0] must be a 32-bit integer"},
      {"{\"playerPoint\":[-2147483649]," + good + "}", "must be a 32-bit integer"},
      {"{\"playerPoint\":[1.5]," + good + "}", "must be a 32-bit integer"},
      {"{\"playerPoint\":7," + good + "}", "must be an array or null"},
      {R"({"playerPoint":[],"nCorrectAnswers":[],"haveProgress":[1],"timeLimit":true,)"
       R"("soundON":true,"repeatSound":true,"tutorialsEnd":null})",
       "haveProgress[0] must be true or false"},
      {R"({"playerPoint":[],"nCorrectAnswers":[],"haveProgress":[],"timeLimit":"yes",)"
       R"("soundON":true,"repeatSound":true,"tutorialsEnd":null})",
       "member 'timeLimit' must be true or false"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      PlayerDataJson::FromJson(c.text);
      ADD_FAILURE() << "no error";
    } catch (const GameError& e) {
      // Only the telling part of the message is compared, so the wording around it may change.
      EXPECT_NE(std::string(e.what()).find(c.messagePart), std::string::npos) << e.what();
    }
  }
  // The lowest 32-bit value is still accepted, as the highest is in the first test, so the limits
  // themselves belong to the range.
  EXPECT_EQ(PlayerDataJson::FromJson("{\"playerPoint\":[-2147483648]," + good + "}").playerPoint,
            std::vector<std::int32_t>{INT32_MIN});
}

}  // namespace
}  // namespace camins
