#include "platform/sdl/sdl_libraries.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

namespace budaya::sdl {

namespace {
int imageUsers = 0;  // the guards alive; the game draws on one thread
}

// SVG needs no IMG_Init flag: SDL_image reads it with its own built-in parser.
ImageLibrary::ImageLibrary() : ok_((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0) {
  if (ok_) ++imageUsers;
}

ImageLibrary::~ImageLibrary() {
  if (ok_ && --imageUsers == 0) IMG_Quit();
}

FontLibrary::FontLibrary() : ok_(TTF_Init() == 0) {}

FontLibrary::~FontLibrary() {
  if (ok_) TTF_Quit();
}

}  // namespace budaya::sdl
