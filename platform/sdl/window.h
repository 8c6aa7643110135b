#pragma once

#include <memory>
#include <string>

#include "platform/sdl/sdl_handles.h"
#include "platform/sdl/sdl_input.h"

namespace budaya::sdl {

struct WindowOptions {
  int width = 1280, height = 720;  // desktop only: a phone always fills its screen
  bool fullscreen = false;
};

// The game's window and its renderer: full screen on a phone, a resizable window on the desktop
// that F11 turns full screen and back.
class GameWindow {
 public:
  enum class Failure { NoDisplay, NoWindow };

  // The window, or nothing when there is none to open: `failure` says whether there is no
  // display at all or the window or its renderer could not be made, and `error` why.
  static std::unique_ptr<GameWindow> open(const WindowOptions& options, Failure& failure,
                                          std::string& error);
  GameWindow(std::unique_ptr<SubsystemGuard> video, WindowPtr window, RendererPtr renderer);

  SDL_Window* window() const { return window_.get(); }
  SDL_Renderer* renderer() const { return renderer_.get(); }
  // The window's size in SDL window coordinates and what the renderer draws, in pixels.
  Geometry geometry() const;
  // Full screen over the window's display, and back to the window's place and size from before.
  void toggleFullscreen();
  bool fullscreen() const;
  // Seconds of one refresh of the window's display; 1/60 when the display names no rate.
  double refreshSeconds() const;

 private:
  std::unique_ptr<SubsystemGuard> video_;  // outlives the window
  WindowPtr window_;
  RendererPtr renderer_;
  SDL_Rect windowed_{};  // where the window was before it went full screen
  bool framed_ = false;  // whether a window manager framed it then
};

}  // namespace budaya::sdl
