// One numbered frame of the quiz screen's question strip: its body grows while its question is
// asked, and its mark shows a right or a wrong picture once the question is judged.
#pragma once

#include "engine/core/Component.h"
#include "engine/drawing/Sprite.h"
#include "engine/text/Text.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace camins {

class GameObject;

class QuestionFrame : public Component {
 public:
  // Set up with the frame template, in this order.
  RectTransform* background = nullptr;  // the body, scaled up for the current question
  GameObject* state = nullptr;          // the mark, hidden until the question is judged
  RectTransform* stateRect = nullptr;   // the mark's rectangle
  Text* number = nullptr;               // the question's number, from 1
  Image* icon = nullptr;                // shows `correct` or `fail`
  Sprite correct;
  Sprite fail;

  void SetIcon(bool isCorrect);
};

}  // namespace camins
