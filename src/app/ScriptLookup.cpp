#include "app/ScriptLookup.h"

#include <cstdio>
#include <vector>

#include "app/ScriptParser.h"
#include "engine/cameras/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Objects.h"
#include "engine/drawing/Screen.h"
#include "engine/physics/Collider.h"
#include "engine/text/Text.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace camins::app {

namespace {

constexpr std::size_t kMaxListed = 12;

std::string Quote(const std::string& s) {
  return "\"" + ScriptParser::Excerpt(s, 60) + "\"";
}

std::string Point(Vector2 p) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%.0f, %.0f)", p.x, p.y);
  return buf;
}

bool OnScreen(Vector2 p) {
  Vector2 size = Screen::size();
  return p.x >= 0 && p.y >= 0 && p.x < size.x && p.y < size.y;
}

std::vector<GameObject*> ShownNamed(const std::string& name) {
  std::vector<GameObject*> out;
  ForEachObject([&](GameObject& o) {
    if (o.name() == name && !o.destroyPending()) out.push_back(&o);
  });
  return out;
}

std::vector<Text*> ShownLabels() {
  std::vector<Text*> out;
  for (Text* t : FindObjectsOfType<Text>())
    if (t->isActiveAndEnabled() && !t->gameObject().destroyPending() && !t->text.empty() &&
        t->drawnColor().a > 0.01f)
      out.push_back(t);
  return out;
}

}  // namespace

GameObject* ScriptLookup::FindShown(const std::string& name) {
  auto found = ShownNamed(name);
  return found.empty() ? nullptr : found.front();
}

int ScriptLookup::CountHidden(const std::string& name) {
  int hidden = 0;
  ForEachObject(
      [&](GameObject& o) {
        if (o.name() == name && !o.activeInHierarchy() && !o.destroyPending()) ++hidden;
      },
      true);
  return hidden;
}

std::optional<Vector2> ScriptLookup::ScreenPointOf(GameObject& object, std::string& why) {
  const std::string name = Quote(object.name());
  RectTransform* rect = object.GetComponent<RectTransform>();
  if (rect && rect->rootCanvas()) {
    Vector2 p = rect->ScreenCenter();
    if (OnScreen(p)) return p;
    why = name + " is off the screen at " + Point(p);
    return std::nullopt;
  }
  Camera* camera = Camera::main();
  if (!camera) {
    why = name + " is in the world and there is no main camera";
    return std::nullopt;
  }
  Collider* collider = object.GetComponent<Collider>();
  Vector3 world =
      collider && collider->enabled() ? collider->bounds().center : object.transform().position();
  Vector3 s = camera->WorldToScreenPoint(world);
  if (s.z <= 0) {
    why = name + " is behind the camera";
    return std::nullopt;
  }
  Vector2 p{s.x, s.y};
  if (OnScreen(p)) return p;
  why = name + " is off the screen at " + Point(p);
  return std::nullopt;
}

std::optional<Vector2> ScriptLookup::TapPoint(const std::string& name, std::string& why) {
  auto found = ShownNamed(name);
  for (GameObject* o : found)
    if (auto p = ScreenPointOf(*o, why)) return p;
  if (found.empty()) {
    why = "no shown object is named " + Quote(name);
    if (int hidden = CountHidden(name)) why += " (" + std::to_string(hidden) + " hidden)";
  }
  return std::nullopt;
}

Text* ScriptLookup::FindLabel(const std::string& text) {
  for (Text* t : ShownLabels())
    if (t->text.find(text) != std::string::npos) return t;
  return nullptr;
}

std::optional<Vector2> ScriptLookup::LabelTapPoint(const std::string& text, std::string& why) {
  bool any = false;
  for (Text* t : ShownLabels()) {
    if (t->text.find(text) == std::string::npos) continue;
    any = true;
    if (auto p = ScreenPointOf(t->gameObject(), why)) return p;
  }
  if (!any) why = "no shown label contains " + Quote(text) + "; shown labels: " + DescribeLabels();
  return std::nullopt;
}

std::string ScriptLookup::DescribeLabels() {
  auto labels = ShownLabels();
  if (labels.empty()) return "none";
  std::string out;
  for (std::size_t i = 0; i < labels.size() && i < kMaxListed; ++i)
    out += (i ? ", " : "") + Quote(labels[i]->text);
  if (labels.size() > kMaxListed)
    out += " and " + std::to_string(labels.size() - kMaxListed) + " more";
  return out;
}

std::string ScriptLookup::DescribeScenes() {
  std::string out;
  for (Scene* s : Engine::Current().scenes().LoadedScenes())
    out += (out.empty() ? "" : ", ") + Quote(s->name());
  return out.empty() ? "none" : out;
}

}  // namespace camins::app
