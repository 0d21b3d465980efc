// Mapping the quiz content's JSON onto the records: defaults, unknown members, wrong types.
#include <gtest/gtest.h>

#include "engine/formats/JsonMapper.h"
#include "state/ContentJson.h"

namespace camins {
namespace {

// The members stand in another order than in the record, and id and extra have no field there:
// matching goes by name and unknown members are passed over, nested ones included.
TEST(ContentJson, MapsEveryMemberByName) {
  MapResult<Quiz> r = JsonMapper::FromText<Quiz>(R"({
    "questions": [{"answers": [{"image": "a.png", "correct": 1, "text": "Sí"}],
                   "timer": 30, "answerType": 1, "numAnswers": 3,
                   "audio": "so.mp3", "image": "p.png", "title": "Línia 1\nLínia 2"}],
    "numQuestions": 5, "character": 2, "theme": 3, "grade": "4t",
    "subjectName": "Anglès", "title": "Colours", "id": 77, "extra": {"deep": [1, 2]}})");
  ASSERT_TRUE(r) << r.error;
  // Aggregate initialisation follows the record's field order, so the 3, 2, 5 here are theme,
  // character and numQuestions. Reordering the fields of the record would silently change what
  // this expects.
  Quiz expected{"Colours",
                "Anglès",
                "4t",
                3,
                2,
                5,
                {{"Línia 1\nLínia 2", "p.png", "so.mp3", 3, 1, 30, {{"Sí", 1, "a.png"}}}}};
  EXPECT_EQ(*r.value, expected);
}

// A null counts as an absent member, so the field keeps its default and mapping still succeeds.
TEST(ContentJson, AbsentAndNullMembersKeepDefaults) {
  for (const char* text : {R"({})", R"({"title": null, "theme": null, "questions": null})",
                           R"({"questions": [null]})"}) {
    MapResult<Quiz> r = JsonMapper::FromText<Quiz>(text);
    ASSERT_TRUE(r) << text << ": " << r.error;
    EXPECT_EQ(r.value->title, "");
    EXPECT_EQ(r.value->theme, 0);
    EXPECT_EQ(r.value->numQuestions, 0);
  }
  MapResult<Quiz> nullElement = JsonMapper::FromText<Quiz>(R"({"questions": [null, {}]})");
  ASSERT_TRUE(nullElement);
  // A null element is not dropped: it becomes a default record, so [null, {}] gives two questions
  // and later elements keep their positions.
  EXPECT_EQ(nullElement.value->questions, (std::vector<Questions>{{}, {}}));
}

// Both ends of the range are inclusive; the failing cases further down use the values one step
// beyond them.
TEST(ContentJson, Int32RangeLimitsAreKept) {
  MapResult<Questions> r =
      JsonMapper::FromText<Questions>(R"({"timer": -2147483648, "numAnswers": 2147483647})");
  ASSERT_TRUE(r) << r.error;
  EXPECT_EQ(r.value->timer, INT32_MIN);
  EXPECT_EQ(r.value->numAnswers, INT32_MAX);
}

// Many JSON writers write every number as a float; a whole one is the integer it stands for.
TEST(ContentJson, WholeNumbersWrittenAsFloatsAreIntegers) {
  // Decimal point, exponent and negative zero are all accepted when the value is whole: 4e0
  // becomes 4 and -0.0 becomes 0.
  MapResult<Questions> r = JsonMapper::FromText<Questions>(
      R"({"timer": 15.0, "numAnswers": 4e0, "answerType": -0.0, "answers": [{"correct": 1.0}]})");
  ASSERT_TRUE(r) << r.error;
  EXPECT_EQ(r.value->timer, 15);
  EXPECT_EQ(r.value->numAnswers, 4);
  EXPECT_EQ(r.value->answerType, 0);
  EXPECT_EQ(r.value->answers.at(0).correct, 1);
  // A double holds both 32-bit limits exactly, so the float spelling loses nothing even at the
  // edges.
  MapResult<Questions> limits =
      JsonMapper::FromText<Questions>(R"({"timer": -2147483648.0, "numAnswers": 2.147483647e9})");
  ASSERT_TRUE(limits) << limits.error;
  EXPECT_EQ(limits.value->timer, INT32_MIN);
  EXPECT_EQ(limits.value->numAnswers, INT32_MAX);
}

// Each message starts with the path to the faulty member, indices included, or with document for
// the root. Unlike a null member, a null root is an error, and text left after the first value
// makes the whole input invalid.
TEST(ContentJson, WrongTypesAndBadTextFailWithThePath) {
  // error is only the beginning of the expected message, so the parser's own details after it may
  // vary.
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {R"({"theme": "2"})", "theme: expected a 32-bit integer, found a string"},
      {R"({"theme": 2.5})", "theme: expected a 32-bit integer, found a number with a fraction"},
      {R"({"theme": 2147483648})", "theme: 2147483648 is outside the signed 32-bit range"},
      {R"({"theme": -2147483649})", "theme: -2147483649 is outside the signed 32-bit range"},
      {R"({"theme": 99999999999999999999})", "theme: the number is outside the signed 32-bit"},
      {R"({"theme": 2147483648.0})", "theme: 2147483648 is outside the signed 32-bit range"},
      {R"({"theme": 1e300})", "theme: the number is outside the signed 32-bit range"},
      {R"({"title": 15.0})", "title: expected a string, found a number"},
      {R"({"title": 5})", "title: expected a string, found a number"},
      {R"({"title": true})", "title: expected a string, found a boolean"},
      {R"({"questions": {}})", "questions: expected an array, found an object"},
      {R"({"questions": [{"answers": [{"correct": "1"}]}]})",
       "questions[0].answers[0].correct: expected a 32-bit integer, found a string"},
      {R"({"questions": [{}, 3]})", "questions[1]: expected an object, found a number"},
      {R"([1, 2])", "document: expected an object, found an array"},
      {R"("quiz")", "document: expected an object, found a string"},
      {R"(7)", "document: expected an object, found a number"},
      {R"(null)", "document: expected an object, found null"},
      {R"({"title": "a", "extra": {"x": [1, {"y": 2}]}, "theme": []})",
       "theme: expected a 32-bit integer, found an array"},
      {R"({"questions": [[]]})", "questions[0]: expected an object, found an array"},
      {R"({"title": "a"} {"title": "b"})", "invalid JSON: parse error"},
      {R"({"title": "a",})", "invalid JSON: parse error"},
      {"", "invalid JSON: parse error"},
      {"{\"title\": \"\xff\"}", "invalid JSON: parse error"},
  };
  for (const Case& c : cases) {
    MapResult<Quiz> r = JsonMapper::FromText<Quiz>(c.text);
    EXPECT_FALSE(r) << c.text;
    // rfind with position 0 can match only at the very start, which makes this a starts-with
    // check.
    EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << c.text << " gave: " << r.error;
  }
}

TEST(ContentJson, DeepNestingIsAnErrorNotACrash) {
  // Of the 200000 opening brackets the first is the questions array itself and the second is its
  // element 0, hence the path in the expected error. Code that recursed once per level could
  // exhaust the stack on such a text.
  std::string deep = "{\"questions\": " + std::string(200000, '[') + std::string(200000, ']') + "}";
  MapResult<Quiz> r = JsonMapper::FromText<Quiz>(deep);
  EXPECT_FALSE(r);
  EXPECT_NE(r.error.find("questions[0]: expected an object, found an array"), std::string::npos)
      << r.error;
}

// The input names questions before title and leaves most members out; the output has title first
// and writes out every default, so equal records always give the same text.
TEST(ContentJson, QuizesRootAndWriteBackInRecordOrder) {
  MapResult<Quizes> r = JsonMapper::FromText<Quizes>(
      R"({"quizes": [{"questions": [{"answers": [{}], "title": "Q"}], "title": "T"}]})");
  ASSERT_TRUE(r) << r.error;
  ASSERT_EQ(r.value->quizes.size(), 1u);
  EXPECT_EQ(ToJson(*r.value).dump(),
            R"({"quizes":[{"title":"T","subjectName":"","grade":"","theme":0,"character":0,)"
            R"("numQuestions":0,"questions":[{"title":"Q","image":"","audio":"","numAnswers":0,)"
            R"("answerType":0,"timer":0,"answers":[{"text":"","correct":0,"image":""}]}]}]})");
}

}  // namespace
}  // namespace camins
