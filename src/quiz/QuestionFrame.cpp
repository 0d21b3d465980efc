/*
 * Puts the right or wrong picture into a frame's mark, if it has an image.
 */
#include "quiz/QuestionFrame.h"

namespace camins {

void QuestionFrame::SetIcon(bool isCorrect) {
  if (icon) icon->sprite = isCorrect ? correct : fail;
}

}  // namespace camins
