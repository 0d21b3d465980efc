// Clearing the tutorial flags of the user settings.
#include "state/Settings.h"

#include <algorithm>

namespace camins {

void Settings::ResetTutorials() {
  if (tutorialsEnd) std::fill(tutorialsEnd->begin(), tutorialsEnd->end(), false);
}

}  // namespace camins
