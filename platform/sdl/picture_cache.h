#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "platform/assets.h"
#include "platform/sdl/sdl_handles.h"

namespace budaya::sdl {

// Textures of a scene's pictures. An SVG is rasterised at about the size it covers on screen
// (rounded up to a step of a geometric ladder, so that it is drawn slightly scaled down with
// linear filtering), so it stays sharp however far it is scaled up; a PNG is loaded once. A file
// that cannot be read is reported once on stderr and never tried again.
class PictureCache {
 public:
  PictureCache(SDL_Renderer* renderer, std::filesystem::path assets);

  // A texture for `picture` covering about `pixelWidth` x `pixelHeight` screen pixels, or null
  // when its file cannot be read.
  SDL_Texture* texture(const Picture& picture, float pixelWidth, float pixelHeight);

  // Frees the sizes of a picture that were not drawn for a while, keeping its latest one, so
  // that a node that grew through many sizes does not keep them all.
  void releaseIdle();
  // Frees everything and forgets the failed files (a new scene may bring them back).
  void clear();

  std::size_t texturesHeld() const { return textures_.size(); }
  // Files loaded and SVG rasterisations done since the cache was made.
  std::uint64_t rasterisations() const { return rasterisations_; }

 private:
  struct Entry {
    TexturePtr texture;
    std::uint64_t lastUse = 0;
  };
  using Key = std::tuple<std::string, int, int>;  // path, pixel width, height (0, 0 for a PNG)

  TexturePtr load(const Picture& picture, int width, int height);

  SDL_Renderer* renderer_;
  std::filesystem::path assets_;
  int maxTextureSide_;
  std::map<Key, Entry> textures_;
  std::map<std::string, std::uint64_t> latestUse_;  // path -> frame it was last drawn in
  std::set<std::string> failed_;
  std::uint64_t frame_ = 1;
  std::uint64_t rasterisations_ = 0;
};

// The texture a surface becomes: blended, and filtered linearly when it is drawn scaled.
TexturePtr smoothTexture(SDL_Renderer* renderer, SDL_Surface* surface);

}  // namespace budaya::sdl
