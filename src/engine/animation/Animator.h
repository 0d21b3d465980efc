// Animation parameters by name: bools and triggers that the art reads to pick its look.
#pragma once

#include <map>
#include <set>
#include <string>

#include "engine/core/Component.h"

namespace camins {

class Animator : public Component {
 public:
  void SetBool(const std::string& name, bool value) { bools_[name] = value; }
  bool GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
  }
  void SetTrigger(const std::string& name) { triggers_.insert(name); }
  void ResetTrigger(const std::string& name) { triggers_.erase(name); }
  bool IsTriggerSet(const std::string& name) const { return triggers_.count(name) != 0; }
  // The art takes a trigger when it acts on it.
  bool ConsumeTrigger(const std::string& name) { return triggers_.erase(name) != 0; }

 private:
  std::map<std::string, bool> bools_;
  std::set<std::string> triggers_;
};

}  // namespace camins
