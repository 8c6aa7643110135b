#pragma once

#include <filesystem>

#include "platform/sdl/sdl_handles.h"
#include "platform/sdl/sdl_libraries.h"

namespace budaya::sdl {

// A screen without a display: a hidden window on SDL's offscreen video driver with a software
// renderer, for rendering frames to pixels (tests, benchmarks, screenshots of scripted runs).
// It also holds SDL_image and SDL_ttf open, so a NodeRenderer can draw on it at once.
class OffscreenScreen {
 public:
  // Throws std::runtime_error saying which step failed and SDL's reason.
  OffscreenScreen(int width, int height);
  OffscreenScreen(const OffscreenScreen&) = delete;
  OffscreenScreen& operator=(const OffscreenScreen&) = delete;

  SDL_Renderer* renderer() { return renderer_.get(); }
  int width() const { return width_; }
  int height() const { return height_; }
  void present();
  // The last drawn frame, ARGB8888, top row first.
  SurfacePtr readPixels() const;
  void savePng(const std::filesystem::path& path) const;

 private:
  // Picks SDL's offscreen video while video starts; gives the hints back when the screen goes,
  // so that a real window opened later is a real one.
  struct OffscreenHints {
    OffscreenHints();
    ~OffscreenHints();
  };

  int width_, height_;
  OffscreenHints hints_;
  SubsystemGuard video_;  // before the window and renderer: it outlives them
  ImageLibrary images_;
  FontLibrary fonts_;
  WindowPtr window_;
  RendererPtr renderer_;
};

}  // namespace budaya::sdl
