#pragma once

#include <string>

namespace budaya::sdl {

// "what: SDL's last error", for messages that say which step failed and why.
std::string sdlError(const std::string& what);

}  // namespace budaya::sdl
