#include "platform/sdl/texel_grid.h"

#include <algorithm>
#include <cmath>

namespace budaya::sdl {

namespace {
// Half of where SDL's sums overflow (2^31 over 4), for its rounding of the corners to half pixels.
constexpr double kSafeProduct = 268435456.0;  // 2^28
}  // namespace

TexelGrid TexelGrid::forQuad(float screenArea, const SDL_Rect& ink) {
  if (ink.w <= 0 || ink.h <= 0 || !(screenArea > 0)) return {};
  const double farthest = std::max(ink.x + ink.w, ink.y + ink.h) + 1.0;
  const double area = std::min<double>(screenArea, 1e12);
  // Cells of t x t texels cover area * t^2 / (w * h) pixels each; that times `farthest` stays
  // under the bound.
  const double side = std::sqrt(kSafeProduct * ink.w * ink.h / (area * farthest));
  const auto cells = [&](int length) {
    return static_cast<int>(std::clamp(std::ceil(length / side), 1.0, double(length)));
  };
  return {cells(ink.w), cells(ink.h)};
}

}  // namespace budaya::sdl
