// The application's life: quit and background notifications, the quit request, and opening a
// web address through whatever the platform has for it.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace camins {

class Application {
 public:
  using Listener = std::function<void()>;
  using PauseListener = std::function<void(bool paused)>;

  void OnQuitting(Listener l) { quitListeners_.push_back(std::move(l)); }
  // Paused is true when the application goes to the background, false when it comes back.
  void OnPause(PauseListener l) { pauseListeners_.push_back(std::move(l)); }
  // The data folder changed (a save written, a file kept aside or deleted): a platform whose
  // storage must be flushed by hand, the browser's, listens here.
  void OnDataSaved(Listener l) { dataSavedListeners_.push_back(std::move(l)); }

  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // Called by the program: once, however often it is asked.
  void NotifyQuitting();
  void NotifyPause(bool paused);
  void NotifyDataSaved();

  void SetUrlOpener(std::function<bool(const std::string&)> opener) { opener_ = std::move(opener); }
  bool OpenURL(const std::string& url);

 private:
  std::vector<Listener> quitListeners_;
  std::vector<PauseListener> pauseListeners_;
  std::vector<Listener> dataSavedListeners_;
  std::function<bool(const std::string&)> opener_;
  bool quitRequested_ = false;
  bool quitNotified_ = false;
};

}  // namespace camins
