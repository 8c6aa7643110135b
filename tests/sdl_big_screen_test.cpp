// Every scene drawn on SDL's software renderer on a 4K screen looks as it does at 1920x1080: the
// 3840x2160 frame, halved, matches the full HD one but for the finer edges of its pictures and
// letters. The game falls back to this renderer where no accelerated one opens, and its turned
// pictures are large enough there to trip up SDL's own triangles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "flags/global_variabel.h"
#include "platform/scene.h"
#include "platform/sdl/node_renderer.h"
#include "platform/sdl/offscreen.h"
#include "tests/support/menu_game.h"

namespace budaya::sdl {
namespace {

struct Moment {
  const char* name;
  std::function<void(testkit::TracedGame&)> play;
  bool turned;  // something on screen is turned then
};

void PrintTo(const Moment& m, std::ostream* os) {
  *os << m.name;
}

void enterScene(testkit::TracedGame& game, int number) {
  GlobalVariabel::isTutorialBelajar = GlobalVariabel::isTutorialBermain1 =
      GlobalVariabel::isTutorialBermain2 = GlobalVariabel::isTutorialBermain3 = false;
  game.launch();
  game.game().game().loadScene(number);
  game.game().step();
}

const Moment kMoments[] = {
    {"MenuRocking",  // both big buttons rock, 420 units across: 840 px at 4K
     [](testkit::TracedGame& g) {
       g.launch();
       g.runTo(7.8);
     },
     true},
    {"MenuPlaySubmenu",
     [](testkit::TracedGame& g) {
       g.launch();
       g.tap(3, "Button_Bermain");
       g.runTo(9.5);
     },
     false},
    {"LearningCard",
     [](testkit::TracedGame& g) {
       GlobalVariabel::BELAJAR = 2;
       enterScene(g, 1);
       g.runTo(3);
     },
     false},
    {"Game1",
     [](testkit::TracedGame& g) {
       enterScene(g, 2);
       g.runTo(8);
     },
     false},
    {"Game2",
     [](testkit::TracedGame& g) {
       enterScene(g, 3);
       g.runTo(6);
     },
     false},
    {"Game3",  // the balloons sway
     [](testkit::TracedGame& g) {
       enterScene(g, 4);
       g.runTo(12);
     },
     true},
    {"Story",
     [](testkit::TracedGame& g) {
       g.launchOn("Story");
       g.runTo(6);
     },
     false},
};

// The scene drawn on a software screen of that size, once its pictures have settled at the sizes
// they show at.
SurfacePtr drawnAt(testkit::TracedGame& game, int width, int height) {
  game.game().game().setScreen(static_cast<float>(width), static_cast<float>(height));
  OffscreenScreen screen(width, height);
  NodeRenderer renderer(screen.renderer(), BUDAYA_ASSETS_DIR, BUDAYA_FONT_DIR);
  for (int i = 0; i < 8; ++i) renderer.draw(game.scene());
  screen.present();  // where SDL crashed on a quad it could not draw
  return screen.readPixels();
}

int channel(const SDL_Surface& s, int column, int row, int shift) {
  const auto* line = static_cast<const Uint8*>(s.pixels) + row * s.pitch;
  return (reinterpret_cast<const Uint32*>(line)[column] >> shift) & 0xff;
}

class BigScreen : public ::testing::TestWithParam<Moment> {};

TEST_P(BigScreen, LooksAsOnFullHd) {
  testkit::TracedGame game;
  GetParam().play(game);
  if (GetParam().turned) {
    bool any = false;
    game.scene().root().visit([&](const Node& n) {
      any = any || (n.image && n.activeInHierarchy() && std::fabs(n.rotation) > 2);
    });
    ASSERT_TRUE(any) << "a picture is turned at this moment";
  }
  const SurfacePtr full = drawnAt(game, 1920, 1080), big = drawnAt(game, 3840, 2160);
  // Blocks of 4x4 full HD pixels against the 8x8 4K pixels over them, in their mean colour: the
  // finer edges of the bigger frame average out, a picture missing or misdrawn does not.
  constexpr int kBlock = 4;
  const auto mean = [](const SDL_Surface& s, int left, int top, int side, int shift) {
    int sum = 0;
    for (int row = top; row < top + side; ++row)
      for (int column = left; column < left + side; ++column) sum += channel(s, column, row, shift);
    return sum / (side * side);
  };
  int differing = 0, blocks = 0;
  for (int row = 0; row + kBlock <= full->h; row += kBlock)
    for (int column = 0; column + kBlock <= full->w; column += kBlock, ++blocks) {
      int worst = 0;
      for (int shift : {0, 8, 16})
        worst = std::max(worst, std::abs(mean(*full, column, row, kBlock, shift) -
                                         mean(*big, 2 * column, 2 * row, 2 * kBlock, shift)));
      differing += worst > 64;
    }
  const double share = double(differing) / blocks;
  EXPECT_LT(share, 0.02) << differing << " of " << blocks << " blocks differ";
}

INSTANTIATE_TEST_SUITE_P(Scenes, BigScreen, ::testing::ValuesIn(kMoments),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace budaya::sdl
