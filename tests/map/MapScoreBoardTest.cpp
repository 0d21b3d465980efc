// The subject score board of a real map: rows hidden for subjects without quizzes, the dot rows'
// widths, coloured dots for first passes only, stars for all-perfect subjects; a row's score
// display with its halves to even; the row lookup's fault line.
#include <gtest/gtest.h>

#include "MapSceneRig.h"
#include "engine/ui/Image.h"
#include "map/SubjectUI.h"

namespace camins::test {
namespace {

// Opens a whole map through the rig and reads the score board back from its objects instead of
// asking the board for a result. A subject becomes a row through the board's own GetIndex, so the
// helpers follow the board's row order, which differs from the subject numbers. Content and
// earlier scores have to be in place before Open. After that, PlayedAndReturned takes the quiz at
// the traveller's point through a pass and brings the map back, and the same helpers show what
// changed.
class MapScoreBoardTest : public MapSceneRig {
 protected:
  SubjectScoreManager& Board() { return *controller->subjectManager.Get(); }
  GameObject& Dots(Subject s) {
    return *Board().scoreLayout[std::size_t(Board().GetIndex(std::int32_t(s)))].Get();
  }
  // The row is the parent of the dot container, and hiding a subject switches off that parent.
  bool RowShown(Subject s) { return Dots(s).parent()->activeSelf(); }
  // The container holds one dot per quiz from the start; a pass only activates one, so active
  // children are counted, not children.
  int ShownDots(Subject s) {
    int n = 0;
    for (std::size_t i = 0; i < Dots(s).childCount(); ++i) n += Dots(s).GetChild(i)->activeSelf();
    return n;
  }
  bool StarShown(Subject s) {
    return Board().stars[std::size_t(Board().GetIndex(std::int32_t(s)))]->activeSelf();
  }
};

TEST_F(MapScoreBoardTest, RowsOfSubjectsWithoutQuizzesAreHiddenAndOneSubjectGetsTheWideRow) {
  struct Case {
    std::vector<int> themes;
    std::vector<Subject> shown;
    float width;
  };
  const Case cases[] = {
      {{0, 1, 2}, {Subject::Mates, Subject::Llengua, Subject::Medi}, 150},
      {{3, 4}, {Subject::Angles, Subject::Castella}, 150},
      {{0}, {Subject::Mates}, 700},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    // The server's handler reads `content` when a request comes in, so it is repacked before Open
    // starts the download.
    content = ContentPacker::Pack(MakeContent(c.themes));
    // Each case loads the map again, so the last case's pointer is dropped before Open looks up
    // the new controller.
    controller = nullptr;
    Open();
    for (int s = 0; s < kSubjectCount; ++s) {
      Subject subject = Subject(s);
      bool expected = std::find(c.shown.begin(), c.shown.end(), subject) != c.shown.end();
      EXPECT_EQ(RowShown(subject), expected) << s;
      if (!expected) continue;
      EXPECT_FLOAT_EQ(RectTransform::Of(Dots(subject)).rect().width, c.width);
      EXPECT_FLOAT_EQ(RectTransform::Of(Dots(subject)).rect().height, 30);
      EXPECT_EQ(int(Dots(subject).childCount()), QuizCount(*master, subject));
    }
  }
}

TEST_F(MapScoreBoardTest, AFirstPassLightsOneMoreDotAndAReplayLightsNone) {
  Open();  // five subjects in turn: point 0 is a Mates quiz, one of five
  ASSERT_EQ(Marker(0).quiz.theme, int(Subject::Mates));
  EXPECT_EQ(Dots(Subject::Mates).childCount(), 5u);
  EXPECT_EQ(ShownDots(Subject::Mates), 0);
  // Nobody walks between the three plays, so all of them score point 0: one right of two, the same
  // again, then two of two.
  PlayedAndReturned(1);
  EXPECT_EQ(ShownDots(Subject::Mates), 1);
  PlayedAndReturned(1);
  EXPECT_EQ(ShownDots(Subject::Mates), 1);
  PlayedAndReturned(2);
  EXPECT_EQ(ShownDots(Subject::Mates), 1);
  EXPECT_EQ(ShownDots(Subject::Llengua), 0);
  // The coloured dots wear the subject's letter colour.
  Image* dot = Dots(Subject::Mates).GetChild(0)->GetComponent<Image>();
  EXPECT_EQ(dot->color, master->recolor->GetColor(int(Subject::Mates), 0));
}

TEST_F(MapScoreBoardTest, AStarShowsOnlyWhenEverySubjectPointIsPerfect) {
  content = ContentPacker::Pack(MakeContent({0, 1}));  // Mates on even points
  MakeGameMaster();
  // Even points 2 to 20 make ten perfect Mates quizzes out of eleven; point 0, where the traveller
  // stands, is left for the play below.
  for (int id = 2; id < 22; id += 2) Score(id, 2);
  Score(1, 2);
  Open();
  EXPECT_FALSE(StarShown(Subject::Mates));
  EXPECT_FALSE(StarShown(Subject::Llengua));
  EXPECT_EQ(ShownDots(Subject::Mates), 10);
  PlayedAndReturned(2);
  EXPECT_TRUE(StarShown(Subject::Mates));
  EXPECT_FALSE(StarShown(Subject::Llengua));
  EXPECT_EQ(ShownDots(Subject::Mates), 11);
  EXPECT_EQ(ShownDots(Subject::Llengua), 1);
}

TEST_F(MapScoreBoardTest, ARowShowsAScoreWithHalvesGoingToTheEvenNeighbour) {
  Open();
  SubjectUI& row = *Dots(Subject::Mates).parent()->GetComponent<SubjectUI>();
  ASSERT_EQ(row.scores.size(), 5u);
  struct Case {
    float percent;
    int lit;
  };
  // The share is taken of five dots: 0.5 gives 2.5 and lights 2, 0.7 gives 3.5 and lights 4, 0.9
  // gives 4.5 and lights 4. Rounding halves up would light 3 and 5, and the last would also show
  // the star. Zero after a full row checks that lit dots go out again.
  for (Case c : {Case{0.5f, 2}, Case{0.7f, 4}, Case{0.9f, 4}, Case{1, 5}, Case{0, 0}}) {
    SCOPED_TRACE(c.percent);
    row.UpdateScore(c.percent);
    for (std::size_t i = 0; i < row.scores.size(); ++i) {
      Image& dot = *row.scores[i].Get();
      bool lit = int(i) < c.lit;
      EXPECT_EQ(dot.color,
                lit ? Color(1, 0.92156863f, 0.015686275f, 1) : Color(0.5f, 0.5f, 0.5f, 1));
      EXPECT_EQ(dot.transform().localScale().x, lit ? 1 : 0.5f);
    }
    EXPECT_EQ(row.star->enabled(), c.lit == 5);
  }
}

TEST_F(MapScoreBoardTest, AThemeThatIsNoSubjectIsLoggedAndTakenAsTheFirstRow) {
  Open();
  log.Clear();
  EXPECT_EQ(Board().GetIndex(7), 0);
  EXPECT_EQ(log.Errors(), std::vector<std::string>{"Theme incorrecto"});
  EXPECT_EQ(Board().GetIndex(int(Subject::Angles)), 4);
  // Row 0 is also the proper answer for Llengua, so only the logged line tells a bad theme from
  // it.
  EXPECT_EQ(Board().GetIndex(int(Subject::Llengua)), 0);
}

}  // namespace
}  // namespace camins::test
