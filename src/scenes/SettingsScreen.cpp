// The card's controls carry the names the automation scripts use: TimeLimitToggle, SoundToggle,
// RepeatSoundToggle, ResetTutorialButton and SettingsCloseButton.
#include "scenes/SettingsScreen.h"

#include "engine/core/GameObject.h"
#include "engine/ui/WidgetFactory.h"

namespace camins {

// Everything hangs under one root: the shade on the root itself, the card and its controls below
// it. The caller gets the panel back already wired but inactive, and has to activate its object to
// show it.
SettingsPanel& BuildSettingsScreen(GameObject& parent, std::function<void()> close) {
  RectTransform& root = WidgetFactory::MakeRect(parent, "SettingsPanel");
  root.Stretch();
  // The shade takes the taps meant for what lies under the screen.
  Image& shade = root.gameObject().AddComponent<Image>();
  shade.color = Style::shade;

  Image& card = WidgetFactory::MakePanel(root.gameObject(), "Card", {1060, 840}, Color::White());
  Text& title = WidgetFactory::MakeText(card.gameObject(), "Title", "Configuració",
                                        Style::headingSize, Style::ink, TextAnchor::UpperCenter);
  title.bold = true;
  title.rectTransform().Stretch(Style::padding, 0, Style::padding, 40);

  // With anchor and pivot both at the top centre, `y` places the row's top edge below the card's
  // top edge. Rows are 112 high and 130 apart, so the first runs from -150 to -262 and the next
  // starts at -280, a gap of 18. A taller row needs the offsets below moved as well.
  auto row = [&](const char* name, const char* label, float y) -> Toggle& {
    Toggle& t = WidgetFactory::MakeToggle(card.gameObject(), name, label, true);
    t.rectTransform().SetSizeDelta({860, 112}).SetAnchor({0.5f, 1}).SetPivot({0.5f, 1});
    t.rectTransform().SetAnchoredPosition({0, y});
    return t;
  };
  Toggle& timeLimit = row("TimeLimitToggle", "Temps límit a les preguntes", -150);
  Toggle& sound = row("SoundToggle", "Sons en tocar les respostes", -280);
  Toggle& repeat = row("RepeatSoundToggle", "Botó per tornar a escoltar", -410);

  // Made with an empty callback; the panel gets hold of the button through `resetTutorial` below.
  // The last switch ends at -522, which leaves 23 above this button.
  Button& reset = WidgetFactory::MakeButton(card.gameObject(), "ResetTutorialButton",
                                            "Tornar a veure els tutorials", {}, Style::secondary,
                                            {860, Style::buttonHeight});
  reset.rectTransform().SetAnchor({0.5f, 1}).SetPivot({0.5f, 1}).SetAnchoredPosition({0, -545});
  Button& closeButton =
      WidgetFactory::MakeButton(card.gameObject(), "SettingsCloseButton", "Tancar",
                                std::move(close), Style::primary, {420, Style::buttonHeight});
  closeButton.rectTransform().SetAnchor({0.5f, 0}).SetPivot({0.5f, 0}).SetAnchoredPosition({0, 40});

  SettingsPanel& panel = root.gameObject().AddComponent<SettingsPanel>();
  // The panel keeps weak references, as the controls belong to the object hierarchy and not to the
  // panel.
  panel.timeLimit = timeLimit.WeakAs<Toggle>();
  panel.soundOn = sound.WeakAs<Toggle>();
  panel.repeatSound = repeat.WeakAs<Toggle>();
  panel.resetTutorial = reset.WeakAs<Button>();
  // Hides shade, card and controls in one call, since all of them sit on or under the root.
  root.gameObject().SetActive(false);
  return panel;
}

}  // namespace camins
