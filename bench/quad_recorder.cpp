#include "bench/quad_recorder.h"

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace budaya::bench {

namespace {

// SDL's own function of that name, the one the definitions below stand in front of.
template <typename Function>
Function sdl(const char* name) {
  void* found = dlsym(RTLD_NEXT, name);
  if (!found) {
    std::fprintf(stderr, "quad recorder: SDL has no %s\n", name);
    std::abort();
  }
  return reinterpret_cast<Function>(found);
}
#define BUDAYA_SDL(name) static const auto real = budaya::bench::sdl<decltype(&name)>(#name)

struct Copy {
  SDL_Texture* texture;
  SDL_Rect source;
  SDL_FRect dest;
  SDL_Color mod;  // the tint and opacity
  SDL_BlendMode blend;
};
struct Clear {
  SDL_Color color;
};
struct Clip {
  std::optional<SDL_Rect> rect;
};
struct Op {
  enum class Kind { Copy, Clear, Clip } kind;
  Copy copy{};
  Clear clear{};
  Clip clip{};
};

struct Recording {
  bool on = false;
  std::vector<Op> ops;
  std::vector<SDL_Texture*> freed;  // by the engine while recording: freed after the replay
  std::size_t quads = 0;
};
Recording& recording() {
  static Recording r;
  return r;
}

// Only what lands on the screen is drawn again.
bool recordingFor(SDL_Renderer* renderer) {
  return recording().on && SDL_GetRenderTarget(renderer) == nullptr;
}

SDL_Rect wholeTexture(SDL_Texture* texture) {
  SDL_Rect r{0, 0, 0, 0};
  SDL_QueryTexture(texture, nullptr, nullptr, &r.w, &r.h);
  return r;
}

void addCopy(SDL_Texture* texture, const SDL_Rect* source, SDL_FRect dest, SDL_Color mod) {
  Op op{Op::Kind::Copy};
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  SDL_GetTextureBlendMode(texture, &blend);
  op.copy = {texture, source ? *source : wholeTexture(texture), dest, mod, blend};
  recording().ops.push_back(op);
  ++recording().quads;
}

SDL_Color textureMod(SDL_Texture* texture) {
  SDL_Color c{255, 255, 255, 255};
  SDL_GetTextureColorMod(texture, &c.r, &c.g, &c.b);
  SDL_GetTextureAlphaMod(texture, &c.a);
  return c;
}

// A textured quad given by its corners: upright, its size kept, about its centre.
void addQuad(SDL_Texture* texture, const SDL_FPoint (&p)[4], const SDL_FPoint (&uv)[4],
             SDL_Color color) {
  const float cx = (p[0].x + p[1].x + p[2].x + p[3].x) / 4;
  const float cy = (p[0].y + p[1].y + p[2].y + p[3].y) / 4;
  const float along01 = std::hypot(p[1].x - p[0].x, p[1].y - p[0].y);
  const float along03 = std::hypot(p[3].x - p[0].x, p[3].y - p[0].y);
  // The edge that runs across the texture is the quad's width.
  const bool acrossFirst = std::fabs(uv[1].x - uv[0].x) >= std::fabs(uv[1].y - uv[0].y);
  const float w = acrossFirst ? along01 : along03, h = acrossFirst ? along03 : along01;
  const SDL_Rect whole = wholeTexture(texture);
  float u0 = uv[0].x, u1 = uv[0].x, v0 = uv[0].y, v1 = uv[0].y;
  for (const SDL_FPoint& t : uv) {
    u0 = std::min(u0, t.x);
    u1 = std::max(u1, t.x);
    v0 = std::min(v0, t.y);
    v1 = std::max(v1, t.y);
  }
  const SDL_Rect source{static_cast<int>(std::lround(u0 * whole.w)),
                        static_cast<int>(std::lround(v0 * whole.h)),
                        static_cast<int>(std::lround((u1 - u0) * whole.w)),
                        static_cast<int>(std::lround((v1 - v0) * whole.h))};
  SDL_FRect dest{cx - w / 2, cy - h / 2, w, h};
  // Within a pixel of the texture's own size, it lands pixel for pixel: the cheapest copy there is.
  if (std::fabs(w - source.w) <= 1 && std::fabs(h - source.h) <= 1)
    dest = {std::round(cx - source.w / 2.0f), std::round(cy - source.h / 2.0f),
            static_cast<float>(source.w), static_cast<float>(source.h)};
  addCopy(texture, &source, dest, color);
}

// The part of a copy that shows inside `view` (the screen, or the clip rectangle on it), in
// whole texels: the least that must be drawn of it. SDL's software renderer scales a copy through
// a surface the size of its whole destination, however much of it is clipped away. False where
// none of it shows.
bool visiblePart(Copy& c, const SDL_Rect& view) {
  const float left = std::max(c.dest.x, static_cast<float>(view.x));
  const float top = std::max(c.dest.y, static_cast<float>(view.y));
  const float right = std::min(c.dest.x + c.dest.w, static_cast<float>(view.x + view.w));
  const float bottom = std::min(c.dest.y + c.dest.h, static_cast<float>(view.y + view.h));
  if (left >= right || top >= bottom || c.source.w <= 0 || c.source.h <= 0) return false;
  if (left == c.dest.x && top == c.dest.y && right == c.dest.x + c.dest.w &&
      bottom == c.dest.y + c.dest.h)
    return true;
  const float sx = c.dest.w / c.source.w, sy = c.dest.h / c.source.h;  // pixels a texel
  const int x0 = static_cast<int>(std::floor((left - c.dest.x) / sx));
  const int y0 = static_cast<int>(std::floor((top - c.dest.y) / sy));
  const int x1 = std::min(c.source.w, static_cast<int>(std::ceil((right - c.dest.x) / sx)));
  const int y1 = std::min(c.source.h, static_cast<int>(std::ceil((bottom - c.dest.y) / sy)));
  c.dest = {c.dest.x + x0 * sx, c.dest.y + y0 * sy, (x1 - x0) * sx, (y1 - y0) * sy};
  c.source = {c.source.x + x0, c.source.y + y0, x1 - x0, y1 - y0};
  return true;
}

}  // namespace

QuadRecorder::QuadRecorder() = default;

QuadRecorder::~QuadRecorder() {
  recording().on = false;
  recording().ops.clear();
}

void QuadRecorder::record() {
  recording().on = true;
  recording().ops.clear();
  recording().quads = 0;
}

std::size_t QuadRecorder::recordedQuads() const {
  return recording().quads;
}

void QuadRecorder::replay(SDL_Renderer* renderer) {
  Recording& r = recording();
  r.on = false;
  SDL_Rect screen{0, 0, 0, 0};
  SDL_GetRendererOutputSize(renderer, &screen.w, &screen.h);
  SDL_Rect view = screen;
  for (const Op& op : r.ops) {
    switch (op.kind) {
      case Op::Kind::Clear:
        SDL_SetRenderDrawColor(renderer, op.clear.color.r, op.clear.color.g, op.clear.color.b,
                               op.clear.color.a);
        SDL_RenderClear(renderer);
        break;
      case Op::Kind::Clip:
        SDL_RenderSetClipRect(renderer, op.clip.rect ? &*op.clip.rect : nullptr);
        if (!op.clip.rect)
          view = screen;
        else if (!SDL_IntersectRect(&screen, &*op.clip.rect, &view))
          view = {0, 0, 0, 0};  // nothing shows until the next clip
        break;
      case Op::Kind::Copy: {
        Copy c = op.copy;
        if (!visiblePart(c, view)) break;
        SDL_SetTextureBlendMode(c.texture, c.blend);
        SDL_SetTextureColorMod(c.texture, c.mod.r, c.mod.g, c.mod.b);
        SDL_SetTextureAlphaMod(c.texture, c.mod.a);
        SDL_RenderCopyF(renderer, c.texture, &c.source, &c.dest);
        break;
      }
    }
  }
  SDL_RenderSetClipRect(renderer, nullptr);
  for (SDL_Texture* t : r.freed) SDL_DestroyTexture(t);
  r.freed.clear();
  r.ops.clear();
}

}  // namespace budaya::bench

using budaya::bench::addCopy;
using budaya::bench::addQuad;
using budaya::bench::recording;
using budaya::bench::recordingFor;
using budaya::bench::textureMod;

// The stand-ins: each records what it is asked while the recorder is on, then passes the call on.
extern "C" {

int SDL_RenderClear(SDL_Renderer* renderer) {
  BUDAYA_SDL(SDL_RenderClear);
  if (recordingFor(renderer)) {
    budaya::bench::Op op{budaya::bench::Op::Kind::Clear};
    SDL_GetRenderDrawColor(renderer, &op.clear.color.r, &op.clear.color.g, &op.clear.color.b,
                           &op.clear.color.a);
    recording().ops.push_back(op);
  }
  return real(renderer);
}

int SDL_RenderSetClipRect(SDL_Renderer* renderer, const SDL_Rect* rect) {
  BUDAYA_SDL(SDL_RenderSetClipRect);
  if (recordingFor(renderer)) {
    budaya::bench::Op op{budaya::bench::Op::Kind::Clip};
    if (rect) op.clip.rect = *rect;
    recording().ops.push_back(op);
  }
  return real(renderer, rect);
}

int SDL_RenderCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* source,
                   const SDL_Rect* dest) {
  BUDAYA_SDL(SDL_RenderCopy);
  if (recordingFor(renderer)) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    const SDL_Rect d = dest ? *dest : SDL_Rect{0, 0, w, h};
    addCopy(texture, source,
            {static_cast<float>(d.x), static_cast<float>(d.y), static_cast<float>(d.w),
             static_cast<float>(d.h)},
            textureMod(texture));
  }
  return real(renderer, texture, source, dest);
}

int SDL_RenderCopyF(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* source,
                    const SDL_FRect* dest) {
  BUDAYA_SDL(SDL_RenderCopyF);
  if (recordingFor(renderer)) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    addCopy(texture, source,
            dest ? *dest : SDL_FRect{0, 0, static_cast<float>(w), static_cast<float>(h)},
            textureMod(texture));
  }
  return real(renderer, texture, source, dest);
}

// Turned or mirrored, the copy is recorded upright over the same rectangle.
int SDL_RenderCopyEx(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* source,
                     const SDL_Rect* dest, double angle, const SDL_Point* centre,
                     SDL_RendererFlip flip) {
  BUDAYA_SDL(SDL_RenderCopyEx);
  if (recordingFor(renderer) && dest)
    addCopy(texture, source,
            {static_cast<float>(dest->x), static_cast<float>(dest->y), static_cast<float>(dest->w),
             static_cast<float>(dest->h)},
            textureMod(texture));
  return real(renderer, texture, source, dest, angle, centre, flip);
}

int SDL_RenderCopyExF(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* source,
                      const SDL_FRect* dest, double angle, const SDL_FPoint* centre,
                      SDL_RendererFlip flip) {
  BUDAYA_SDL(SDL_RenderCopyExF);
  if (recordingFor(renderer) && dest) addCopy(texture, source, *dest, textureMod(texture));
  return real(renderer, texture, source, dest, angle, centre, flip);
}

// A textured quad (four corners, two triangles) is recorded upright; other shapes are not the
// engine's and are left out of the floor.
int SDL_RenderGeometry(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* vertices,
                       int count, const int* indices, int indexCount) {
  BUDAYA_SDL(SDL_RenderGeometry);
  if (recordingFor(renderer) && texture && count == 4 && (indexCount == 6 || !indices)) {
    SDL_FPoint p[4], uv[4];
    for (int i = 0; i < 4; ++i) {
      p[i] = vertices[i].position;
      uv[i] = vertices[i].tex_coord;
    }
    addQuad(texture, p, uv, vertices[0].color);
  }
  return real(renderer, texture, vertices, count, indices, indexCount);
}

int SDL_RenderGeometryRaw(SDL_Renderer* renderer, SDL_Texture* texture, const float* xy,
                          int xyStride, const SDL_Color* color, int colorStride, const float* uv,
                          int uvStride, int count, const void* indices, int indexCount,
                          int indexSize) {
  BUDAYA_SDL(SDL_RenderGeometryRaw);
  if (recordingFor(renderer) && texture && uv && count == 4 && (indexCount == 6 || !indices)) {
    SDL_FPoint p[4], t[4];
    const auto at = [](const void* base, int stride, int i) {
      return reinterpret_cast<const float*>(static_cast<const char*>(base) + stride * i);
    };
    for (int i = 0; i < 4; ++i) {
      p[i] = {at(xy, xyStride, i)[0], at(xy, xyStride, i)[1]};
      t[i] = {at(uv, uvStride, i)[0], at(uv, uvStride, i)[1]};
    }
    addQuad(texture, p, t, color ? color[0] : SDL_Color{255, 255, 255, 255});
  }
  return real(renderer, texture, xy, xyStride, color, colorStride, uv, uvStride, count, indices,
              indexCount, indexSize);
}

// A texture the engine frees while a frame is recorded is needed for drawing that frame again.
void SDL_DestroyTexture(SDL_Texture* texture) {
  BUDAYA_SDL(SDL_DestroyTexture);
  if (recording().on && texture) {
    recording().freed.push_back(texture);
    return;
  }
  real(texture);
}

}  // extern "C"
