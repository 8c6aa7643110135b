// Turned pictures and texts on SDL's software renderer: drawn where and as they should be at any
// size, however large a quad they make on screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <string>

#include "platform/scene.h"
#include "platform/sdl/node_renderer.h"
#include "platform/sdl/offscreen.h"
#include "platform/sdl/sdl_handles.h"
#include "platform/sdl/texel_grid.h"
#include "platform/sound_player.h"
#include "tests/support/frame_pixels.h"

namespace budaya::sdl {
namespace {

const std::filesystem::path kPictures = BUDAYA_FIXTURES_DIR "/render";
constexpr Color kCream{0xff, 0xf4, 0xdc};
constexpr Color kTerracotta{0xc8, 0x55, 0x3d};  // sudut.svg's top-left 12/40 of each side
constexpr Color kSea{0x2f, 0x7f, 0x9e};         // the rest of it

using testkit::distance;
using testkit::pixel;

// A picture on a screen whose root is the screen itself: layout units are pixels from the
// bottom-left.
struct TurnedPicture {
  const char* name;
  int screenWidth, screenHeight;
  Vec2 size;    // units
  float scale;  // the node's, uniform
  float rotation;
  Vec2 at;                 // its centre, in screen pixels from the bottom-left
  Vec2 parentScale{1, 1};  // uneven, it shears the turned picture
};

void PrintTo(const TurnedPicture& c, std::ostream* os) {
  *os << c.name;
}

class TurnedPictureTest : public ::testing::TestWithParam<TurnedPicture> {};

// Every pixel is checked against where the picture's own geometry says it falls: its terracotta
// corner, its sea, or the cream around it. Pixels within two of an edge are passed over, as the
// rasteriser may round either way there.
TEST_P(TurnedPictureTest, EveryPixelIsWhereThePictureFalls) {
  const TurnedPicture& c = GetParam();
  OffscreenScreen screen(c.screenWidth, c.screenHeight);
  NodeRenderer renderer(screen.renderer(), kPictures, BUDAYA_FONT_DIR);
  Services services;
  Scene scene(services, "code:turned", 0, "turned");
  Picture picture{"sudut.svg", c.size.x, c.size.y};
  Node& parent = scene.root().addChild(std::make_unique<Node>("parent"));
  parent.position = {c.at.x, c.at.y, 0};
  parent.scale = {c.parentScale.x, c.parentScale.y, 1};
  Node& n = parent.addChild(std::make_unique<Node>("sudut"));
  n.size = c.size;
  n.scale = {c.scale, c.scale, 1};
  n.rotation = c.rotation;
  parent.bleed = true;  // the layout is the root's 1920x1080 about the screen's bottom-left corner
  n.image = std::make_unique<ImageView>(n);
  n.image->setPicture(&picture);
  // A few frames: the first draws on the move, later ones at the picture's exact size.
  for (int i = 0; i < 8; ++i) renderer.draw(scene);
  screen.present();
  const SurfacePtr f = screen.readPixels();
  const Affine toLocal = *n.worldMatrix().inverse();
  const float pixelsPerUnit = c.scale * std::min(c.parentScale.x, c.parentScale.y);
  const float margin = 2 / pixelsPerUnit;
  const Box r = n.rect();
  const float corner = 12.0f / 40;
  int wrong = 0, checked = 0;
  std::string first;
  for (int row = 0; row < f->h; row += 3)
    for (int column = 0; column < f->w; column += 3) {
      const Vec2 p = toLocal.apply({column + 0.5f, f->h - row - 0.5f});
      const float u = (p.x - r.left) / (r.right - r.left), v = (r.top - p.y) / (r.top - r.bottom);
      const float du = margin / (r.right - r.left), dv = margin / (r.top - r.bottom);
      const auto near = [&](float x, float edge, float d) { return std::fabs(x - edge) < d; };
      if (near(u, 0, du) || near(u, 1, du) || near(v, 0, dv) || near(v, 1, dv)) continue;
      const bool inside = u > 0 && u < 1 && v > 0 && v < 1;
      const bool inCorner = inside && u < corner && v < corner;
      if (inside && (near(u, corner, du) || near(v, corner, dv)) && u < corner + du &&
          v < corner + dv)
        continue;
      const Color want = !inside ? kCream : inCorner ? kTerracotta : kSea;
      ++checked;
      if (distance(pixel(*f, column, row), want) > 24 && ++wrong == 1)
        first = std::to_string(column) + "," + std::to_string(row);
    }
  EXPECT_EQ(wrong, 0) << "of " << checked << " pixels checked; the first at " << first;
}

INSTANTIATE_TEST_SUITE_P(
    Quads, TurnedPictureTest,
    ::testing::Values(
        TurnedPicture{"Small", 400, 300, {40, 40}, 4, 20, {200, 150}},
        // A 200x120 picture at scale 6 on 1920x1080: a quad 1200 px wide.
        TurnedPicture{"SixTimesOnFullHd", 1920, 1080, {200, 120}, 6, 20, {960, 540}},
        // The menu's rocking buttons on a 4K screen: 840 px across, barely turned.
        TurnedPicture{"RockingButtonOn4K", 3840, 2160, {420, 420}, 2, 4, {1400, 1000}},
        // Mostly off the screen, turned the other way and mirrored by a negative angle's sense.
        TurnedPicture{"HugeAndPartlyOff", 1920, 1080, {400, 400}, 6, -33, {300, 200}},
        // Far larger than the screen: SDL's triangles draw only what shows of it.
        TurnedPicture{"ManyScreensWide", 1920, 1080, {400, 400}, 10, 10, {900, 500}},
        // A parent stretched sideways shears its turned child: no rotated copy can draw that.
        TurnedPicture{"Sheared", 1920, 1080, {200, 120}, 3, 30, {960, 540}, {2, 1}},
        TurnedPicture{"ShearedSmall", 400, 300, {40, 40}, 2, 30, {200, 150}, {2, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// A label of a huge font turned a little, as wide as a few screens: SDL's sums overflow on it
// unless it is cut up. Every pixel of it must be what the same label drawn upright shows at the
// point the turn brings there: ink where its letters are, cream elsewhere (pixels by an edge of a
// letter, where the two may round apart, are passed over).
TEST(TurnedText, AHugeTurnedLabelShowsItsLetters) {
  OffscreenScreen screen(1920, 1080);
  NodeRenderer renderer(screen.renderer(), kPictures, BUDAYA_FONT_DIR);
  Services services;
  Scene scene(services, "code:turned", 0, "turned");
  Node& n = scene.root().addChild(std::make_unique<Node>("label"));
  n.position = {960, 540, 0};
  n.bleed = true;
  n.text = std::make_unique<TextLabel>();
  n.text->text = "Budaya";
  n.text->fontSize = 1000;
  n.text->color = {0x4a, 0x2c, 0x1a, 0xff};
  const auto drawn = [&](float rotation) {
    n.rotation = rotation;
    for (int i = 0; i < 8; ++i) renderer.draw(scene);
    screen.present();
    return screen.readPixels();
  };
  const SurfacePtr upright = drawn(0), turned = drawn(3);
  const Affine toLocal = *n.worldMatrix().inverse();  // turned, as drawn last
  n.rotation = 0;
  const Affine uprightWorld = n.worldMatrix();
  const auto inked = [](const SDL_Surface& s, int column, int row) {
    return distance(pixel(s, column, row), kCream) >= 60;
  };
  int letters = 0, wrong = 0;
  for (int row = 0; row < turned->h; row += 2)
    for (int column = 0; column < turned->w; column += 2) {
      const Vec2 there = uprightWorld.apply(toLocal.apply({column + 0.5f, turned->h - row - 0.5f}));
      const int c = static_cast<int>(there.x), r = turned->h - 1 - static_cast<int>(there.y);
      if (c < 3 || r < 3 || c >= turned->w - 3 || r >= turned->h - 3) continue;
      const bool want = inked(*upright, c, r);
      bool edge = false;
      for (int dr = -3; dr <= 3; ++dr)
        for (int dc = -3; dc <= 3; ++dc) edge = edge || inked(*upright, c + dc, r + dr) != want;
      if (edge) continue;
      letters += want;
      wrong += inked(*turned, column, row) != want;
    }
  EXPECT_GT(letters, 20000) << "the letters show";
  EXPECT_EQ(wrong, 0) << "pixels that are not what the upright label shows there";
}

// The renderer's way with a turned picture against SDL's own triangles drawing the same
// rasterisation at the same place: the two differ only where they round an edge or a texel apart,
// by at most about a pixel.
TEST(TurnedPicture, LooksAsSdlsOwnTrianglesDrawIt) {
  constexpr int kSide = 280;
  const struct {
    float rotation;
    Vec2 at;
  } cases[] = {{20, {200, 150}}, {-7.5f, {200.5f, 150.25f}}, {173, {201, 149}}};
  for (const auto& c : cases) {
    SCOPED_TRACE("turned by " + std::to_string(c.rotation));
    OffscreenScreen screen(400, 300);
    NodeRenderer renderer(screen.renderer(), kPictures, BUDAYA_FONT_DIR);
    Services services;
    Scene scene(services, "code:turned", 0, "turned");
    Picture picture{"bunga.svg", 100, 100};
    Node& n = scene.root().addChild(std::make_unique<Node>("bunga"));
    n.size = {100, 100};
    n.position = {c.at.x, c.at.y, 0};
    n.scale = {kSide / 100.0f, kSide / 100.0f, 1};
    n.rotation = c.rotation;
    n.image = std::make_unique<ImageView>(n);
    n.image->setPicture(&picture);
    for (int i = 0; i < 8; ++i) renderer.draw(scene);
    const SurfacePtr fast = screen.readPixels();

    // The same picture rasterised at the same size, drawn by SDL's triangles.
    std::unique_ptr<SDL_RWops, Deleter<SDL_RWclose>> in(
        SDL_RWFromFile((kPictures / "bunga.svg").c_str(), "rb"));
    SurfacePtr raster(IMG_LoadSizedSVG_RW(in.get(), kSide, kSide));
    ASSERT_TRUE(raster);
    TexturePtr texture(SDL_CreateTextureFromSurface(screen.renderer(), raster.get()));
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(screen.renderer(), kCream.r, kCream.g, kCream.b, 255);
    const Affine world = n.worldMatrix();
    const Box r = n.rect();
    const auto corner = [&](float u, float v) {
      const Vec2 p = world.apply({r.left + (r.right - r.left) * u, r.top + (r.bottom - r.top) * v});
      return SDL_Vertex{{p.x, 300 - p.y}, {255, 255, 255, 255}, {u, v}};
    };
    const auto triangles = [&](float dx) {
      SDL_RenderClear(screen.renderer());
      SDL_Vertex vertices[4] = {corner(0, 0), corner(1, 0), corner(1, 1), corner(0, 1)};
      for (SDL_Vertex& v : vertices) v.position.x += dx;
      const int indices[6] = {0, 1, 2, 0, 2, 3};
      SDL_RenderGeometry(screen.renderer(), texture.get(), vertices, 4, indices, 6);
      return screen.readPixels();
    };
    const SurfacePtr sdl = triangles(0), moved = triangles(1);
    // The mean difference per pixel between two frames.
    const auto difference = [](const SDL_Surface& a, const SDL_Surface& b) {
      double sum = 0;
      for (int row = 0; row < a.h; ++row)
        for (int column = 0; column < a.w; ++column)
          sum += distance(pixel(a, column, row), pixel(b, column, row));
      return sum / (a.w * a.h);
    };
    // As close to SDL's drawing as that drawing is to itself moved by a pixel, or closer.
    const double off = difference(*fast, *sdl), aPixel = difference(*sdl, *moved);
    EXPECT_LT(off, aPixel) << "a pixel's move makes " << aPixel;
    EXPECT_LT(off, 3.0);
  }
}

// The grid's cells keep SDL's sums in bounds, cut at whole texels that cover the ink exactly.
TEST(TexelGrid, CellsStayInBoundsAndCoverTheInk) {
  const struct {
    float area;
    SDL_Rect ink;
  } cases[] = {
      {280 * 280, {0, 0, 280, 280}},     // a button on a 1080p screen: one cell
      {840 * 840, {0, 0, 840, 840}},     // the same button at 4K
      {1200 * 720, {0, 0, 1200, 720}},   // scale 6 on 1080p
      {300 * 300, {3700, 0, 300, 100}},  // a little ink far along a wide texture
      {1e7f, {0, 0, 4000, 1000}},        // a huge label
      {1e12f, {0, 0, 2, 2}},             // a tiny texture blown up: as fine as texels go
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.ink.w) + "x" + std::to_string(c.ink.h) + " at " +
                 std::to_string(c.area));
    const TexelGrid g = TexelGrid::forQuad(c.area, c.ink);
    ASSERT_GE(g.columns, 1);
    ASSERT_GE(g.rows, 1);
    EXPECT_EQ(TexelGrid::cut(c.ink.x, c.ink.w, 0, g.columns), c.ink.x);
    EXPECT_EQ(TexelGrid::cut(c.ink.x, c.ink.w, g.columns, g.columns), c.ink.x + c.ink.w);
    EXPECT_EQ(TexelGrid::cut(c.ink.y, c.ink.h, g.rows, g.rows), c.ink.y + c.ink.h);
    const double farthest = std::max(c.ink.x + c.ink.w, c.ink.y + c.ink.h);
    const double cellArea = double(c.area) / (double(g.columns) * g.rows);
    if (g.columns < c.ink.w || g.rows < c.ink.h) {
      EXPECT_LT(4 * cellArea * farthest, 2147483648.0) << g.columns << "x" << g.rows;
    }
  }
  EXPECT_EQ(TexelGrid::forQuad(280 * 280, {0, 0, 280, 280}).columns, 1) << "small quads stay whole";
}

}  // namespace
}  // namespace budaya::sdl
