#include "engine/core/Application.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace camins {

void Application::NotifyQuitting() {
  if (quitNotified_) return;
  quitNotified_ = true;
  for (auto& l : quitListeners_) {
    try {
      l();
    } catch (const std::exception& e) {
      Log::Error(e.what());
    }
  }
}

void Application::NotifyPause(bool paused) {
  for (auto& l : pauseListeners_) {
    try {
      l(paused);
    } catch (const std::exception& e) {
      Log::Error(e.what());
    }
  }
}

void Application::NotifyDataSaved() {
  for (auto& l : dataSavedListeners_) {
    try {
      l();
    } catch (const std::exception& e) {
      Log::Error(e.what());
    }
  }
}

bool Application::OpenURL(const std::string& url) {
  // Only web addresses: the opener hands the text to the system, which would run anything else.
  // Spaces and control characters have no place in one and could split it into two arguments.
  bool plain =
      std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; });
  if (!plain || (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0)) {
    Log::Error("OpenURL: not a web address: " + url);
    return false;
  }
  if (!opener_) {
    Log::Info("OpenURL: " + url);
    return false;
  }
  return opener_(url);
}

}  // namespace camins
