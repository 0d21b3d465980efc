// Press and change handlers of a control: added one by one, removed all at once. A handler that
// throws is logged as an error line and the others still run.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace camins {

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  void AddListener(Handler h) {
    if (h) handlers_.push_back(std::move(h));
  }
  void RemoveAllListeners() { handlers_.clear(); }
  std::size_t listenerCount() const { return handlers_.size(); }

  void Invoke(Args... args) {
    // Handlers may change the list (remove all, add one): run the ones there when it fired.
    std::vector<Handler> now = handlers_;
    for (Handler& h : now) {
      try {
        h(args...);
      } catch (const std::exception& e) {
        Log::Error(e.what());
      } catch (...) {
        Log::Error("unknown error in a press handler");
      }
    }
  }

 private:
  std::vector<Handler> handlers_;
};

}  // namespace camins
