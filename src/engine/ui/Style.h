// The game's shared look: a warm palette, rounded panels, large buttons for small fingers (at
// least 64 layout units high at the 1920 × 1080 reference) and the font sizes. Scenes take their
// colours and sizes from here so that every screen looks of one piece.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace camins {

struct Style {
  // Palette.
  static constexpr Color background = Color::Hex(0xFAF4E6);  // paper
  static constexpr Color panel = Color::Hex(0xFFFFFF, 0.96f);
  static constexpr Color panelShade = Color::Hex(0xE9DFC9);
  static constexpr Color ink = Color::Hex(0x2B2D42);  // text on light backgrounds
  static constexpr Color inkSoft = Color::Hex(0x5C5F77);
  static constexpr Color onPrimary = Color::Hex(0xFFFFFF);     // text on coloured buttons
  static constexpr Color primary = Color::Hex(0x2A9D8F);       // teal: go, play
  static constexpr Color secondary = Color::Hex(0x3D5A80);     // blue: other actions
  static constexpr Color accent = Color::Hex(0xF4A261);        // orange: highlights, stars
  static constexpr Color accentStrong = Color::Hex(0xBB5A0D);  // the orange under white text
  static constexpr Color danger = Color::Hex(0xE76F51);        // reset, delete
  // Under the judged answer's white label: AA (4.5:1) like every small text.
  static constexpr Color correct = Color::Hex(0x3D8440);
  static constexpr Color wrong = Color::Hex(0xD53F3F);
  static constexpr Color shade = Color::Hex(0x000000, 0.45f);  // behind modal panels

  // Sizes, in layout units of the 1920 × 1080 reference.
  static constexpr Vector2 referenceResolution{1920, 1080};
  static constexpr float minTouchSize = 64;
  static constexpr float buttonHeight = 112;
  static constexpr float buttonWidth = 420;
  static constexpr float smallButtonSize = 96;
  static constexpr float cornerRadius = 32;  // of the rounded picture; panels slice it
  static constexpr float padding = 32;
  static constexpr float spacing = 24;

  // Font sizes.
  static constexpr float titleSize = 72;
  static constexpr float headingSize = 52;
  static constexpr float bodySize = 40;
  static constexpr float buttonTextSize = 44;
  static constexpr float smallSize = 30;

  // The font family the back end looks for (a Debian package installs it).
  static constexpr const char* fontFamily = "DejaVu Sans";
};

}  // namespace camins
