/*
 * Brings up a software renderer on a hidden window and copies its frames out as surfaces or PNG
 * files. Setup stops with an exception at the first step that fails. Each read allocates a new
 * surface that the caller owns, and saving encodes such a copy.
 */
#include "platform/sdl/offscreen.h"

#include <stdexcept>

#include "platform/sdl/sdl_error.h"

namespace budaya::sdl {

// The hints override the environment: this screen is never a real one. Without the second, SDL
// would back the window's surface with an OpenGL texture through EGL, loading a GPU driver for a
// screen that nobody sees.
OffscreenScreen::OffscreenHints::OffscreenHints() {
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
}

// Runs after video has shut down, as members are destroyed in reverse order of declaration. Each
// hint falls back to its environment value or default, not to one set earlier in code.
OffscreenScreen::OffscreenHints::~OffscreenHints() {
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
}

// The hints are declared before the video guard, so they are set when video starts. A throw below
// still destroys every member, which undoes them.
OffscreenScreen::OffscreenScreen(int width, int height)
    : width_(width), height_(height), video_(SDL_INIT_VIDEO) {
  if (width <= 0 || height <= 0)
    throw std::runtime_error("offscreen screen: size must be positive");
  if (!video_.ok()) throw std::runtime_error(sdlError("offscreen video"));
  if (!images_.ok()) throw std::runtime_error(sdlError("SDL_image"));
  if (!fonts_.ok()) throw std::runtime_error(sdlError("SDL_ttf"));
  window_.reset(SDL_CreateWindow("budaya", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width,
                                 height, SDL_WINDOW_HIDDEN));
  if (!window_) throw std::runtime_error(sdlError("offscreen window"));
  renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
  if (!renderer_) throw std::runtime_error(sdlError("software renderer"));
}

void OffscreenScreen::present() {
  SDL_RenderPresent(renderer_.get());
}

SurfacePtr OffscreenScreen::readPixels() const {
  SurfacePtr pixels(
      SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!pixels) throw std::runtime_error(sdlError("frame surface"));
  // SDL carries out queued drawing before it reads, so present() need not come first.
  if (SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels->pixels,
                           pixels->pitch) != 0)
    throw std::runtime_error(sdlError("reading the frame"));
  return pixels;
}

void OffscreenScreen::savePng(const std::filesystem::path& path) const {
  const SurfacePtr pixels = readPixels();
  if (IMG_SavePNG(pixels.get(), path.c_str()) != 0)
    throw std::runtime_error(sdlError("saving " + path.string()));
}

}  // namespace budaya::sdl
