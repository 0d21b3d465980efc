// Fuzz target for what a teacher's browser hands the studio: a spreadsheet, a sound, a recording
// or a picture, chosen by the input's first byte. A spreadsheet read without errors must give
// questions the game can play (2 to 4 answers, the right one first) and must come back the same
// from its own export; a picture taken must fit in 1024 pixels.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/formats/ImageHeader.h"
#include "fuzz/FuzzCheck.h"
#include "studio/PictureIntake.h"
#include "studio/QuizCsv.h"
#include "studio/SoundIntake.h"

using namespace camins;
using namespace camins::tool;

namespace {

void Spreadsheet(const std::string& text) {
  std::vector<CsvRowError> errors;
  std::map<int, Quiz> read = QuizCsv::Read(text, errors);
  CAMINS_FUZZ_CHECK(read.empty() != errors.empty(), "either quizzes or errors");
  if (read.empty()) return;
  Quizes all;
  for (const auto& [k, quiz] : read) {
    CAMINS_FUZZ_CHECK(k >= 0 && k < QuizCsv::kMaxPoint, "a point on the map");
    CAMINS_FUZZ_CHECK(!quiz.questions.empty() && quiz.numQuestions >= 1, "a playable quiz");
    for (const Questions& q : quiz.questions) {
      CAMINS_FUZZ_CHECK(q.answers.size() >= 2 && q.answers.size() <= 4, "2 to 4 answers");
      CAMINS_FUZZ_CHECK(q.numAnswers == static_cast<int>(q.answers.size()), "all offered");
      for (std::size_t a = 0; a < q.answers.size(); ++a)
        CAMINS_FUZZ_CHECK(q.answers[a].correct == (a == 0 ? 1 : 0), "the right one first");
    }
    all.quizes.resize(static_cast<std::size_t>(k) + 1);
    all.quizes[static_cast<std::size_t>(k)] = quiz;
  }
  std::vector<CsvRowError> again;
  std::map<int, Quiz> back = QuizCsv::Read(QuizCsv::Write(all), again);
  CAMINS_FUZZ_CHECK(again.empty() && back == read, "an export reads back as itself");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string error, mp3;
  switch (data[0] % 4) {
    case 0:
      Spreadsheet(bytes);
      break;
    case 1:
      SoundIntake::TakeMp3(bytes, error);
      break;
    case 2:
      SoundIntake::CheckRecording(bytes, error);
      break;
    default: {
      IntakePicture picture;
      if (PictureIntake::Take(bytes, picture, error)) {
        CAMINS_FUZZ_CHECK(picture.width <= PictureIntake::kLongestSide &&
                              picture.height <= PictureIntake::kLongestSide,
                          "scaled to fit");
        CAMINS_FUZZ_CHECK(ImageHeader::Read(picture.bytes).has_value(), "a picture comes out");
      }
    }
  }
  return 0;
}
