// What the browser tests ask the running web build: where a finger would touch a named object or
// a label, which scenes and labels are shown, how many frames were drawn. The tests then touch the
// page there for real, so every press still goes through the browser, SDL and the input service.
#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>

#include "app/ScriptLookup.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/text/Text.h"

namespace {

nlohmann::json Point(const std::optional<camins::Vector2>& p, const std::string& why) {
  if (!p) return {{"why", why}};
  return {{"x", p->x}, {"y", p->y}};
}

// A shown descendant of that name, at any depth.
camins::GameObject* ShownDescendant(const camins::GameObject& o, const std::string& name) {
  for (std::size_t i = 0; i < o.childCount(); ++i) {
    camins::GameObject* child = o.GetChild(i);
    if (!child->activeInHierarchy()) continue;
    if (child->name() == name) return child;
    if (camins::GameObject* found = ShownDescendant(*child, name)) return found;
  }
  return nullptr;
}

nlohmann::json Answer(const std::string& op, const std::string& arg) {
  using camins::app::ScriptLookup;
  std::string why;
  if (op == "tap") return Point(ScriptLookup::TapPoint(arg, why), why);
  if (op == "tap-text") return Point(ScriptLookup::LabelTapPoint(arg, why), why);
  if (op == "shown") return {{"shown", ScriptLookup::FindShown(arg) != nullptr}};
  if (op == "shown-in") {
    // "PARENT/CHILD": a shown CHILD anywhere under the first shown PARENT.
    std::size_t slash = arg.rfind('/');
    camins::GameObject* parent =
        slash == std::string::npos ? nullptr : ScriptLookup::FindShown(arg.substr(0, slash));
    return {{"shown", parent && ShownDescendant(*parent, arg.substr(slash + 1)) != nullptr}};
  }
  if (op == "text") return {{"shown", ScriptLookup::FindLabel(arg) != nullptr}};
  if (op == "label") {
    // The text a shown object shows: its own label or its first child's (a button's).
    camins::GameObject* o = ScriptLookup::FindShown(arg);
    camins::Text* t = o ? o->GetComponentInChildren<camins::Text>() : nullptr;
    if (!t) return {{"why", "no shown object \"" + arg + "\" with a label"}};
    return {{"text", t->text}};
  }
  if (op == "frames") return {{"frames", camins::Engine::Current().clock().frameCount}};
  if (op == "scenes") return {{"scenes", ScriptLookup::DescribeScenes()}};
  if (op == "labels") return {{"labels", ScriptLookup::DescribeLabels()}};
  return {{"why", "unknown question " + op}};
}

}  // namespace

extern "C" {

// One question as JSON text, which the caller frees with camins_probe_free.
EMSCRIPTEN_KEEPALIVE char* camins_probe(const char* op, const char* arg) {
  nlohmann::json answer = camins::Engine::HasCurrent()
                              ? Answer(op ? op : "", arg ? arg : "")
                              : nlohmann::json{{"why", "the game has not started"}};
  std::string text = answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  char* out = static_cast<char*>(std::malloc(text.size() + 1));
  if (out) std::memcpy(out, text.c_str(), text.size() + 1);
  return out;
}

EMSCRIPTEN_KEEPALIVE void camins_probe_free(char* text) {
  std::free(text);
}
}
