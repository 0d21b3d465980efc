// Maps a quiz point's packaged quiz; see QuizPointData.h.
#include "state/QuizPointData.h"

#include "engine/base/Log.h"
#include "engine/formats/JsonMapper.h"
#include "state/ContentJson.h"

namespace camins {

void QuizPointData::Awake(const std::optional<std::string>& resourceText) {
  if (!resourceText) {
    Log::Error("QuizPointData: cannot read the resource \"" + jsonQuiz + "\"");
    return;
  }
  // The text is parsed into a separate result, so a text that is not a Quiz returns before the
  // assignment below and the member is never left half filled.
  MapResult<Quiz> mapped = JsonMapper::FromText<Quiz>(*resourceText);
  if (!mapped) {
    Log::Error("QuizPointData: the resource \"" + jsonQuiz + "\" is not one Quiz: " + mapped.error);
    return;
  }
  quiz = std::move(*mapped.value);
}

}  // namespace camins
