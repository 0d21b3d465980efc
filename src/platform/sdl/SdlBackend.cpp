// The SDL2 back end (window, off-screen surface, events, text, pictures, sound) lands here.
namespace camins::sdl {
void SdlBackendAnchor() {}
}  // namespace camins::sdl
