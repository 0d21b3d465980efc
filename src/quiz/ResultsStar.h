// The star of the quiz results panel: full, with its glow, after a perfect play; empty otherwise.
#pragma once

namespace camins {

class GameObject;

struct ResultsStar {
  GameObject* background = nullptr;  // the empty star
  GameObject* fill = nullptr;        // the filled star
  GameObject* glow = nullptr;        // the glow around it

  void SetEmpty();
  void SetFilledPerfect();
};

}  // namespace camins
