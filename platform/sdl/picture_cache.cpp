#include "platform/sdl/picture_cache.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <memory>

#include "platform/sdl/sdl_error.h"
#include "platform/sdl/size_bucket.h"

namespace budaya::sdl {

namespace {
using FilePtr = std::unique_ptr<SDL_RWops, Deleter<SDL_RWclose>>;

constexpr int kStepsPerOctave = 4;          // about 19% between sizes
constexpr int kFallbackMaxSide = 8192;      // when a renderer names no limit
constexpr std::uint64_t kIdleFrames = 120;  // how long an unused size of a picture stays

bool isSvg(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  return ext == ".svg";
}

int maxTextureSide(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0) return kFallbackMaxSide;
  const int side = std::min(info.max_texture_width, info.max_texture_height);
  return side > 0 ? side : kFallbackMaxSide;
}
}  // namespace

TexturePtr smoothTexture(SDL_Renderer* renderer, SDL_Surface* surface) {
  TexturePtr texture(SDL_CreateTextureFromSurface(renderer, surface));
  if (texture) {
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
  }
  return texture;
}

PictureCache::PictureCache(SDL_Renderer* renderer, std::filesystem::path assets)
    : renderer_(renderer), assets_(std::move(assets)), maxTextureSide_(maxTextureSide(renderer)) {}

SDL_Texture* PictureCache::texture(const Picture& picture, float pixelWidth, float pixelHeight) {
  if (failed_.contains(picture.path)) return nullptr;
  int width = 0, height = 0;
  if (isSvg(picture.path) && picture.width > 0 && picture.height > 0) {
    // One factor for both sides, as the picture keeps its own proportions when rasterised.
    float factor = bucketUp(std::max(pixelWidth / picture.width, pixelHeight / picture.height),
                            kStepsPerOctave);
    factor = std::min(factor, maxTextureSide_ / std::max(picture.width, picture.height));
    width = std::max(1, static_cast<int>(std::lround(picture.width * factor)));
    height = std::max(1, static_cast<int>(std::lround(picture.height * factor)));
  }
  latestUse_[picture.path] = frame_;
  const Key key{picture.path, width, height};
  auto found = textures_.find(key);
  if (found == textures_.end()) {
    TexturePtr loaded = load(picture, width, height);
    if (!loaded) return nullptr;
    found = textures_.emplace(key, Entry{std::move(loaded)}).first;
  }
  found->second.lastUse = frame_;
  return found->second.texture.get();
}

TexturePtr PictureCache::load(const Picture& picture, int width, int height) {
  const std::filesystem::path file = assets_ / picture.path;
  ++rasterisations_;
  SurfacePtr surface;
  if (FilePtr in{SDL_RWFromFile(file.c_str(), "rb")}) {
    surface.reset(width > 0 ? IMG_LoadSizedSVG_RW(in.get(), width, height)
                            : IMG_Load_RW(in.get(), 0));
  }
  TexturePtr texture = surface ? smoothTexture(renderer_, surface.get()) : nullptr;
  if (!texture) {
    std::cerr << "budaya: " << sdlError("cannot show picture " + file.string()) << '\n';
    failed_.insert(picture.path);
  }
  return texture;
}

void PictureCache::releaseIdle() {
  std::erase_if(textures_, [&](const auto& item) {
    const auto& [key, entry] = item;
    return entry.lastUse + kIdleFrames < frame_ && latestUse_[std::get<0>(key)] > entry.lastUse;
  });
  ++frame_;
}

void PictureCache::clear() {
  textures_.clear();
  latestUse_.clear();
  failed_.clear();
}

}  // namespace budaya::sdl
