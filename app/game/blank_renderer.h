#pragma once

#include <SDL.h>

#include "platform/renderer.h"

namespace budaya::game {

// Clears the window to the game's cream and draws nothing else, until the scene renderer is in.
class BlankRenderer final : public Renderer {
 public:
  explicit BlankRenderer(SDL_Renderer* renderer) : renderer_(renderer) {}
  void draw(const Scene&) override {
    SDL_SetRenderDrawColor(renderer_, 0xff, 0xf4, 0xdc, 0xff);
    SDL_RenderClear(renderer_);
  }

 private:
  SDL_Renderer* renderer_;
};

}  // namespace budaya::game
