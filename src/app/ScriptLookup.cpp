/*
 * Finds objects and labels in the running game by name or text and works out where they lie on the
 * screen. The name and label searches at the top feed the rest: the tap functions turn a match
 * into a point through ScreenPointOf, and the layout checks turn matches into boxes through
 * ScreenBox. Both treat an object under a canvas by its rectangle and others by projection through
 * the main camera. Failed tap lookups and layout checks leave their reason in the string passed
 * in, for the script's failure message.
 */
#include "app/ScriptLookup.h"

#include <algorithm>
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
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace camins::app {

namespace {

constexpr std::size_t kMaxListed = 12;
// Rounding of the layout: a box this far over the screen's edge or into another still counts
// as clear of it.
constexpr float kSlack = 1;

std::string Quote(const std::string& s) {
  return "\"" + ScriptParser::Excerpt(s, 60) + "\"";
}

std::string Point(Vector2 p) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%.0f, %.0f)", p.x, p.y);
  return buf;
}

// The far edges are outside: on a screen 1280 wide, x = 1279 is on it and x = 1280 is not.
bool OnScreen(Vector2 p) {
  Vector2 size = Screen::size();
  return p.x >= 0 && p.y >= 0 && p.x < size.x && p.y < size.y;
}

std::vector<GameObject*> ShownNamed(const std::string& name) {
  std::vector<GameObject*> out;
  ForEachObject([&](GameObject& o) {
    // An object waiting to be destroyed is left out, so a script does not find something that is
    // about to vanish.
    if (o.name() == name && !o.destroyPending()) out.push_back(&o);
  });
  return out;
}

std::string Box(const Rect& r) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.0f, %.0f)-(%.0f, %.0f)", r.x, r.y, r.xMax(), r.yMax());
  return buf;
}

// Climbs the parents from `part`, starting with the object itself, so an object counts as part of
// itself.
bool IsPartOf(const GameObject& part, const GameObject& whole) {
  for (const GameObject* o = &part; o; o = o->parent())
    if (o == &whole) return true;
  return false;
}

// The common width and height are negative when the boxes are separate. Boxes spanning 0 to 100
// and 99 to 200 share 1 unit and count as clear; starting the second at 98 makes it 2, an overlap
// if the other axis agrees. A box without width or height cannot overlap.
bool Overlap(const Rect& a, const Rect& b) {
  float w = std::min(a.xMax(), b.xMax()) - std::max(a.x, b.x);
  float h = std::min(a.yMax(), b.yMax()) - std::max(a.y, b.y);
  return w > kSlack && h > kSlack;
}

std::vector<Text*> ShownLabels() {
  std::vector<Text*> out;
  // A label with no text or faded to almost nothing is not something a player can read, so it does
  // not count as shown.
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
  // The walk has to reach inactive objects here, hence the extra argument that ShownNamed does
  // without.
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
  // A rectangle without a root canvas has no place in the interface, so such an object is looked
  // up in the world below.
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
  // The collider's centre is preferred because an object's position may lie at its edge or outside
  // its shape; a disabled collider is ignored.
  Vector3 world =
      collider && collider->enabled() ? collider->bounds().center : object.transform().position();
  Vector3 s = camera->WorldToScreenPoint(world);
  // A point behind the camera can still project to coordinates within the screen, so depth is
  // tested before x and y.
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
  // Several objects may share the name; the first with a point on the screen wins. If all fail,
  // `why` keeps the reason of the last one tried.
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
    // Tells "no such label" from "found but not reachable"; in the second case `why` already holds
    // the reason from ScreenPointOf.
    any = true;
    if (auto p = ScreenPointOf(t->gameObject(), why)) return p;
  }
  if (!any) why = "no shown label contains " + Quote(text) + "; shown labels: " + DescribeLabels();
  return std::nullopt;
}

std::vector<GameObject*> ScriptLookup::ShownMatching(const std::string& pattern) {
  // Without a closing * the whole name must match.
  if (pattern.empty() || pattern.back() != '*') return ShownNamed(pattern);
  const std::string prefix = pattern.substr(0, pattern.size() - 1);
  std::vector<GameObject*> out;
  ForEachObject([&](GameObject& o) {
    // Searching backwards from position 0 can match just at the start, so "Row*" takes "Row" and
    // "Row12" but not "MyRow". A lone * leaves an empty prefix and takes every shown object.
    if (o.name().rfind(prefix, 0) == 0 && !o.destroyPending()) out.push_back(&o);
  });
  return out;
}

// The order of the cases matters: text is measured by its laid-out lines and a picture by what it
// draws, before the plain rectangle is used for other graphics.
std::optional<Rect> ScriptLookup::ScreenBox(GameObject& object) {
  RectTransform* rect = object.GetComponent<RectTransform>();
  if (rect && rect->rootCanvas()) {
    Text* label = object.GetComponent<Text>();
    if (label && label->enabled() && !label->text.empty())
      return rect->ScreenRect(label->TextRect());
    // A picture kept undistorted covers only its part of the rectangle.
    if (Image* img = object.GetComponent<Image>()) return rect->ScreenRect(img->DrawRect());
    if (object.GetComponent<Graphic>()) return rect->ScreenRect();
    // A holder that draws nothing itself covers what its shown parts cover.
    std::optional<Rect> parts;
    for (std::size_t i = 0; i < object.childCount(); ++i) {
      GameObject& child = *object.GetChild(i);
      // Inactive children are skipped so that a hidden part does not stretch the box.
      if (!child.activeInHierarchy()) continue;
      // Each part widens the union: spans of 10 to 50 and 40 to 90 give 10 to 90. The call
      // recurses, so nested holders are measured by their own parts.
      if (auto box = ScreenBox(child))
        parts = parts ? Rect::MinMax({std::min(parts->x, box->x), std::min(parts->y, box->y)},
                                     {std::max(parts->xMax(), box->xMax()),
                                      std::max(parts->yMax(), box->yMax())})
                      : *box;
    }
    // With no measurable part, the holder's own rectangle stands in.
    return parts ? parts : rect->ScreenRect();
  }
  Camera* camera = Camera::main();
  if (!camera) return std::nullopt;
  Collider* collider = object.GetComponent<Collider>();
  std::vector<Vector3> corners;
  if (collider && collider->enabled()) {
    Bounds b = collider->bounds();
    // The three low bits of `i` choose the maximum or minimum on x, y and z, which gives all eight
    // corners: 5 takes the maximum x, minimum y and maximum z.
    for (int i = 0; i < 8; ++i)
      corners.push_back({i & 1 ? b.max().x : b.min().x, i & 2 ? b.max().y : b.min().y,
                         i & 4 ? b.max().z : b.min().z});
  } else {
    // Without a collider there is just one point, so the box has no size.
    corners.push_back(object.transform().position());
  }
  std::optional<Rect> box;
  for (const Vector3& c : corners) {
    Vector3 s = camera->WorldToScreenPoint(c);
    // One corner behind the camera is enough to give up, since its projection would make the box
    // meaningless.
    if (s.z <= 0) return std::nullopt;
    Rect p{s.x, s.y, 0, 0};
    box = box ? Rect::MinMax({std::min(box->x, p.x), std::min(box->y, p.y)},
                             {std::max(box->xMax(), p.x), std::max(box->yMax(), p.y)})
              : p;
  }
  return box;
}

bool ScriptLookup::AllOnScreen(const std::string& pattern, std::string& found) {
  auto objects = ShownMatching(pattern);
  if (objects.empty()) {
    found = "no shown object is named " + Quote(pattern);
    return false;
  }
  const Vector2 size = Screen::size();
  for (GameObject* o : objects) {
    auto box = ScreenBox(*o);
    // An object with no box fails this test too, whereas Apart passes over it.
    if (box && box->x >= -kSlack && box->y >= -kSlack && box->xMax() <= size.x + kSlack &&
        box->yMax() <= size.y + kSlack)
      continue;
    found = Quote(o->name()) + (box ? " covers " + Box(*box) : " is behind the camera") +
            ", beyond the screen of " + Point(size);
    return false;
  }
  return true;
}

bool ScriptLookup::Apart(const std::string& pattern, const std::string& other, std::string& found) {
  auto first = ShownMatching(pattern), second = ShownMatching(other);
  if (first.empty() || second.empty()) {
    found = "no shown object is named " + Quote(first.empty() ? pattern : other);
    return false;
  }
  for (GameObject* a : first) {
    auto boxA = ScreenBox(*a);
    if (!boxA) continue;
    for (GameObject* b : second) {
      // A parent naturally covers its children, so such pairs are not compared. This also skips an
      // object that both patterns match.
      if (IsPartOf(*a, *b) || IsPartOf(*b, *a)) continue;
      auto boxB = ScreenBox(*b);
      if (!boxB || !Overlap(*boxA, *boxB)) continue;
      found = Quote(a->name()) + " at " + Box(*boxA) + " overlaps " + Quote(b->name()) + " at " +
              Box(*boxB);
      // The first overlapping pair settles the result; later pairs are not reported.
      return false;
    }
  }
  return true;
}

std::string ScriptLookup::DescribeLabels() {
  auto labels = ShownLabels();
  if (labels.empty()) return "none";
  std::string out;
  // Keeps the message short on a full screen: of 15 labels, 12 are quoted and the rest become "and
  // 3 more".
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
