/*
 * Joins a caller's message to SDL's current error text, which a later SDL failure may overwrite.
 */
#include "platform/sdl/sdl_error.h"

#include <SDL.h>

namespace budaya::sdl {

std::string sdlError(const std::string& what) {
  const char* error = SDL_GetError();
  return what + ": " + (error && *error ? error : "no reason given");
}

}  // namespace budaya::sdl
