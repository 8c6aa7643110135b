#include "platform/sdl/picture_cache.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <memory>
#include <utility>

#include "platform/sdl/sdl_error.h"
#include "platform/sdl/size_bucket.h"
#include "platform/sdl/surface_ink.h"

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

// The scale factor at which a picture covers that many screen pixels: one for both sides, as
// the picture keeps its own proportions when rasterised.
float coverFactor(const Picture& picture, float pixelWidth, float pixelHeight) {
  return std::max(pixelWidth / picture.width, pixelHeight / picture.height);
}

std::uint32_t rgb(Color c) {
  return std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b;
}

// Multiplies every pixel's colour by the tint, as the renderer's colour mod would.
void applyTint(SDL_Surface& argb, Color tint) {
  for (int y = 0; y < argb.h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(argb.pixels) +
                                          static_cast<std::ptrdiff_t>(y) * argb.pitch);
    for (int x = 0; x < argb.w; ++x) {
      const Uint32 p = row[x];
      const Uint32 r = ((p >> 16 & 0xff) * tint.r + 127) / 255;
      const Uint32 g = ((p >> 8 & 0xff) * tint.g + 127) / 255;
      const Uint32 b = ((p & 0xff) * tint.b + 127) / 255;
      row[x] = (p & 0xff000000) | r << 16 | g << 8 | b;
    }
  }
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

std::pair<int, int> PictureCache::rasterSize(const Picture& picture, float factor) const {
  factor = std::min(factor, maxTextureSide_ / std::max(picture.width, picture.height));
  return {std::max(1, static_cast<int>(std::lround(picture.width * factor))),
          std::max(1, static_cast<int>(std::lround(picture.height * factor)))};
}

PictureCache::Known& PictureCache::know(const Picture& picture) {
  auto it = known_.find(&picture);
  if (it == known_.end()) it = known_.emplace(&picture, Known{isSvg(picture.path)}).first;
  return it->second;
}

std::pair<int, int> PictureCache::exactSize(const Picture& picture, float pixelWidth,
                                            float pixelHeight) const {
  if (picture.width <= 0 || picture.height <= 0) return {0, 0};
  return rasterSize(picture, coverFactor(picture, pixelWidth, pixelHeight));
}

PictureTexture PictureCache::texture(const Picture& picture, float pixelWidth, float pixelHeight,
                                     Color tint) {
  Known& known = know(picture);
  if (known.failed) return {};
  const bool firstSight = !std::exchange(known.drawn, true);
  int width = 0, height = 0;
  if (known.svg) {
    std::tie(width, height) = exactSize(picture, pixelWidth, pixelHeight);
    // Exactly at its size when it is new (most things first show standing still), when it has
    // held that size a while, or when that texture is there already; else one close to it.
    const bool settled = settle_.settled({&picture, width, height, 0}, frame_);
    if (!settled && !firstSight && width > 0 &&
        !textures_.contains({&picture, width, height, rgb(tint)})) {
      // On the move, a texture it already has near that size does: shrinking, swelling back
      // from an overshoot or growing into a warmed-up resting size then rasterises nothing.
      if (auto near = nearbyTexture(picture, width, height, rgb(tint)); near != textures_.end())
        std::tie(width, height) = std::pair{std::get<1>(near->first), std::get<2>(near->first)};
      else
        std::tie(width, height) = rasterSize(
            picture, bucketUp(coverFactor(picture, pixelWidth, pixelHeight), kStepsPerOctave));
    }
  }
  known.latestUse = frame_;
  const Key key{&picture, width, height, rgb(tint)};
  auto found = textures_.find(key);
  if (found == textures_.end()) {
    Entry loaded = load(picture, width, height, tint);
    if (!loaded.texture) {
      known.failed = true;
      return {};
    }
    found = textures_.emplace(key, std::move(loaded)).first;
  }
  Entry& entry = found->second;
  entry.lastUse = frame_;
  return {entry.texture.get(), entry.width, entry.height, entry.opaque, entry.ink};
}

void PictureCache::wantResting(const Picture& picture, float pixelWidth, float pixelHeight,
                               Color tint) {
  Known& known = know(picture);
  if (known.failed) return;
  const auto [width, height] =
      known.svg ? exactSize(picture, pixelWidth, pixelHeight) : std::pair{0, 0};
  const Key key{&picture, width, height, rgb(tint)};
  // A resting size counts as used while something waits for it, so it is not freed before the
  // pop-up opens; once nothing waits for it, it ages like any other size.
  if (auto found = textures_.find(key); found != textures_.end())
    found->second.lastUse = frame_;
  else if (restingSettle_.settled(key, frame_))
    wanted_.push_back({key, tint, std::int64_t{width} * height});
}

// Largest first: a small picture costs little even when it must be rasterised mid-animation.
void PictureCache::warmUp() {
  const auto largest =
      std::max_element(wanted_.begin(), wanted_.end(),
                       [](const Wanted& x, const Wanted& y) { return x.area < y.area; });
  if (largest == wanted_.end()) return;
  const auto [picture, width, height, tint] = largest->key;
  Entry loaded = load(*picture, width, height, largest->tint);
  if (!loaded.texture) {
    known_.at(picture).failed = true;
  } else {
    loaded.lastUse = frame_;
    textures_.emplace(largest->key, std::move(loaded));
  }
  wanted_.clear();
}

// On the move, a texture of the picture in this tint from a little smaller than the size to
// twice it: the smallest that covers the size, which a renderer scales down smoothly, else the
// largest below it, as a slight upscale does not show on something that moves.
PictureCache::Textures::iterator PictureCache::nearbyTexture(const Picture& picture, int width,
                                                             int height, std::uint32_t tint) {
  // From 3/4 of the size, rounded up: a pop-up that overshoots its resting size by a third (the
  // free-ads panel swells to 1.3 from a texture warmed at 1) needs nothing new on the way.
  const int minWidth = (3 * width + 3) / 4, minHeight = (3 * height + 3) / 4;
  auto below = textures_.end();
  for (auto it = textures_.lower_bound({&picture, minWidth, 0, 0});
       it != textures_.end() && std::get<0>(it->first) == &picture; ++it) {
    const auto [p, w, h, t] = it->first;
    if (w > 2 * width) break;
    if (t != tint || h < minHeight || h > 2 * height) continue;
    if (w >= width && h >= height) return it;
    below = it;
  }
  return below;
}

PictureCache::Entry PictureCache::load(const Picture& picture, int width, int height, Color tint) {
  const std::filesystem::path file = assets_ / picture.path;
  ++rasterisations_;
  SurfacePtr surface;
  if (FilePtr in{SDL_RWFromFile(file.c_str(), "rb")}) {
    surface.reset(width > 0 ? IMG_LoadSizedSVG_RW(in.get(), width, height)
                            : IMG_Load_RW(in.get(), 0));
  }
  // One pixel layout for the work below: tinting and looking for the part that shows.
  if (surface && surface->format->format != SDL_PIXELFORMAT_ARGB8888)
    surface.reset(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  if (surface && rgb(tint) != 0xffffff) applyTint(*surface, tint);
  const SurfaceInk ink = surface ? inkOf(surface.get()) : SurfaceInk{};
  // An opaque picture loses its alpha channel: the renderer then keeps it in the screen's own
  // format, and copying it is a plain copy of memory.
  if (ink.opaque)
    if (SurfacePtr solid{SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_RGB888, 0)})
      surface = std::move(solid);
  Entry entry;
  if (surface) entry.texture = smoothTexture(renderer_, surface.get());
  if (!entry.texture) {
    std::cerr << "budaya: " << sdlError("cannot show picture " + file.string()) << '\n';
    return entry;
  }
  entry.width = surface->w;
  entry.height = surface->h;
  entry.opaque = ink.opaque;
  entry.ink = ink.bounds;
  return entry;
}

void PictureCache::releaseIdle() {
  std::erase_if(textures_, [&](const auto& item) {
    const auto& [key, entry] = item;
    return entry.lastUse + kIdleFrames < frame_ &&
           known_.at(std::get<0>(key)).latestUse > entry.lastUse;
  });
  settle_.endFrame(frame_);
  restingSettle_.endFrame(frame_);
  wanted_.clear();
  ++frame_;
}

std::size_t PictureCache::textureBytes() const {
  std::size_t bytes = 0;
  for (const auto& [key, entry] : textures_) bytes += std::size_t{4} * entry.width * entry.height;
  return bytes;
}

void PictureCache::clear() {
  textures_.clear();
  settle_.clear();
  restingSettle_.clear();
  known_.clear();
  wanted_.clear();
}

}  // namespace budaya::sdl
