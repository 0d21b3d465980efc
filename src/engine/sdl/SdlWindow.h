// The SDL2 window or, headless, an off-screen surface drawn by SDL's software renderer; it also
// pumps SDL's events: input to the input service, quit and background to the application.
#pragma once

#include <string>

#include "engine/sdl/SdlInputEvents.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace camins {
class Application;
class Input;
}  // namespace camins

namespace camins::sdl {

struct WindowOptions {
  bool headless = false;
  int width = 1280;
  int height = 720;
  std::string title = "Camins";
  // A window that would take most of the screen anyway opens maximised rather than leave a strip.
  bool fitScreen = false;
};

class SdlWindow {
 public:
  SdlWindow() = default;
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // False (with a log line) when SDL cannot give a window or a renderer.
  bool Open(const WindowOptions& options);
  // Hands every pending event on; false once the program should end.
  bool PumpEvents(Application& app, Input& input);
  // Sleeps until an event arrives or the time is up; true when an event is waiting.
  bool WaitForEvent(int timeoutMs);
  void Present();
  bool SaveScreenshot(const std::string& pngPath);

  SDL_Renderer* renderer() const { return renderer_; }
  bool headless() const { return headless_; }
  int width() const { return width_; }
  int height() const { return height_; }

  // The per-user folder for the save file, made when missing.
  static std::string PreferencesFolder();

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  SdlInputEvents inputEvents_;
  bool headless_ = false;
  bool sdlStarted_ = false;
  int width_ = 0;
  int height_ = 0;

  void UpdateSizes();
};

}  // namespace camins::sdl
