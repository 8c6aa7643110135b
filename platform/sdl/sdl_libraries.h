#pragma once

namespace budaya::sdl {

// SDL_image, ready to load PNG and SVG pictures while the guard lives. IMG_Quit is not counted
// by SDL_image itself, so the guards count: the last one to go shuts the library down.
class ImageLibrary {
 public:
  ImageLibrary();
  ~ImageLibrary();
  ImageLibrary(const ImageLibrary&) = delete;
  ImageLibrary& operator=(const ImageLibrary&) = delete;
  bool ok() const { return ok_; }

 private:
  bool ok_;
};

// SDL_ttf, initialised while the guard lives (TTF_Init and TTF_Quit are counted by SDL_ttf).
class FontLibrary {
 public:
  FontLibrary();
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;
  bool ok() const { return ok_; }

 private:
  bool ok_;
};

}  // namespace budaya::sdl
