// What a component implements to hear about volumes overlapping a trigger on its object (or a
// trigger overlapping its object's volume): enter, once per physics step while it stays, and exit.
#pragma once

#include <string>

namespace camins {

class TriggerReceiver {
 public:
  virtual ~TriggerReceiver() = default;
  // The tag is the other object's; on exit from an object that is gone, the tag it last had.
  // Receivers on hidden or dying objects and disabled receivers are not told.
  virtual void OnTriggerEnter(const std::string& /*otherTag*/) {}
  virtual void OnTriggerStay(const std::string& /*otherTag*/) {}
  virtual void OnTriggerExit(const std::string& /*otherTag*/) {}
};

}  // namespace camins
