// The main menu's "Qui ets?" screen for a class's tablets, and its "change pupil" control.
#pragma once

namespace camins {

class GameObject;

// Over everything else of `canvas`; the control goes on its "Start_Panel".
void BuildPupilChooser(GameObject& canvas);

}  // namespace camins
