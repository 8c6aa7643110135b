#include "platform/sdl/sdl_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace budaya::sdl {
namespace {

using Kind = PointerEvent::Kind;

// A high-DPI window: 640x360 window coordinates, drawn at 1280x720 pixels.
Geometry highDpi() {
  return {640, 360, 1280, 720};
}

SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}
SDL_Event mouseDown(int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  return mouseButton(SDL_MOUSEBUTTONDOWN, x, y, button, which);
}
SDL_Event mouseUp(int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  return mouseButton(SDL_MOUSEBUTTONUP, x, y, button, which);
}
SDL_Event mouseMove(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}
SDL_Event key(SDL_Scancode code, bool repeat = false, Uint32 type = SDL_KEYDOWN) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = code;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}
SDL_Event window(SDL_WindowEventID what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}
SDL_Event plain(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}

struct Pointer {
  Kind kind;
  float x, y;
};

struct PointerCase {
  std::string what;
  std::vector<SDL_Event> events;
  std::vector<Pointer> expected;
};

TEST(SdlInput, MouseAndFingersBecomeOnePointerInPixelsFromTheBottomLeft) {
  const std::vector<PointerCase> cases = {
      {"a left click, scaled to pixels and flipped",
       {mouseDown(100, 50), mouseMove(110, 60), mouseUp(120, 70)},
       {{Kind::Press, 200, 620}, {Kind::Move, 220, 600}, {Kind::Release, 240, 580}}},
      {"moving without a button pressed is no drag", {mouseMove(10, 10)}, {}},
      {"other buttons are not the pointer",
       {mouseDown(10, 10, SDL_BUTTON_RIGHT), mouseUp(10, 10, SDL_BUTTON_RIGHT)},
       {}},
      {"the mouse clicks SDL makes from touches are left to the finger events",
       {mouseDown(10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), mouseMove(20, 20, SDL_TOUCH_MOUSEID),
        mouseUp(20, 20, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)},
       {}},
      {"a finger, from normalised coordinates",
       {finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f), finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f),
        finger(SDL_FINGERUP, 7, 1, 0)},
       {{Kind::Press, 320, 180}, {Kind::Move, 640, 360}, {Kind::Release, 1280, 720}}},
      {"a second finger is ignored while the first is down",
       {finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), finger(SDL_FINGERDOWN, 2, 0.1f, 0.1f),
        finger(SDL_FINGERMOTION, 2, 0.2f, 0.2f), finger(SDL_FINGERUP, 2, 0.2f, 0.2f),
        finger(SDL_FINGERUP, 1, 0.5f, 0.5f)},
       {{Kind::Press, 640, 360}, {Kind::Release, 640, 360}}},
      {"after the first finger lifts, the next one is the pointer",
       {finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), finger(SDL_FINGERUP, 1, 0.5f, 0.5f),
        finger(SDL_FINGERDOWN, 2, 0, 1)},
       {{Kind::Press, 640, 360}, {Kind::Release, 640, 360}, {Kind::Press, 0, 0}}},
      {"a finger is ignored while the mouse is down",
       {mouseDown(0, 0), finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), mouseUp(0, 0)},
       {{Kind::Press, 0, 720}, {Kind::Release, 0, 720}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SdlInput input(highDpi);
    for (const auto& e : c.events) input.handle(e);
    const InputFrame frame = input.poll();
    ASSERT_EQ(frame.pointer.size(), c.expected.size());
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_EQ(frame.pointer[i].kind, c.expected[i].kind) << i;
      EXPECT_FLOAT_EQ(frame.pointer[i].position.x, c.expected[i].x) << i;
      EXPECT_FLOAT_EQ(frame.pointer[i].position.y, c.expected[i].y) << i;
    }
    EXPECT_FALSE(frame.back);
  }
}

TEST(SdlInput, AFrameHoldsOnlyWhatCameSinceThePreviousOne) {
  SdlInput input(highDpi);
  input.handle(mouseDown(1, 1));
  input.handle(key(SDL_SCANCODE_ESCAPE));
  EXPECT_EQ(input.poll().pointer.size(), 1u);
  const InputFrame next = input.poll();
  EXPECT_TRUE(next.pointer.empty());
  EXPECT_FALSE(next.back);
}

TEST(SdlInput, EscapeAndAndroidBackAreTheBackKeyButNotTheirRepeats) {
  struct Case {
    std::string what;
    SDL_Event event;
    bool back;
  };
  const std::vector<Case> cases = {
      {"Escape", key(SDL_SCANCODE_ESCAPE), true},
      {"Android's Back", key(SDL_SCANCODE_AC_BACK), true},
      {"Escape held down", key(SDL_SCANCODE_ESCAPE, true), false},
      {"Back held down", key(SDL_SCANCODE_AC_BACK, true), false},
      {"Escape let go", key(SDL_SCANCODE_ESCAPE, false, SDL_KEYUP), false},
      {"another key", key(SDL_SCANCODE_SPACE), false},
      {"F11", key(SDL_SCANCODE_F11), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SdlInput input(highDpi);
    input.handle(c.event);
    EXPECT_EQ(input.poll().back, c.back);
  }
}

TEST(SdlInput, ReportsWhatTheLoopMustActOnApartFromTheGamesInput) {
  struct Case {
    std::string what;
    std::vector<SDL_Event> events;
    LoopRequests expected;
  };
  const auto background = [](bool away) {
    LoopRequests r;
    r.background = away;
    return r;
  };
  LoopRequests quit, fullscreen, resized;
  quit.quit = true;
  fullscreen.toggleFullscreen = true;
  resized.resized = true;
  const std::vector<Case> cases = {
      {"the window closed", {window(SDL_WINDOWEVENT_CLOSE)}, quit},
      {"the app asked to quit", {plain(SDL_QUIT)}, quit},
      {"F11", {key(SDL_SCANCODE_F11)}, fullscreen},
      {"F11 held down", {key(SDL_SCANCODE_F11, true)}, {}},
      {"a new size", {window(SDL_WINDOWEVENT_SIZE_CHANGED)}, resized},
      {"another screen", {window(SDL_WINDOWEVENT_DISPLAY_CHANGED)}, resized},
      {"about to go to the background", {plain(SDL_APP_WILLENTERBACKGROUND)}, background(true)},
      {"in the background", {plain(SDL_APP_DIDENTERBACKGROUND)}, background(true)},
      {"about to come back", {plain(SDL_APP_WILLENTERFOREGROUND)}, background(false)},
      {"back", {plain(SDL_APP_DIDENTERFOREGROUND)}, background(false)},
      {"minimised", {window(SDL_WINDOWEVENT_MINIMIZED)}, background(true)},
      {"restored", {window(SDL_WINDOWEVENT_RESTORED)}, background(false)},
      {"hidden", {window(SDL_WINDOWEVENT_HIDDEN)}, background(true)},
      {"shown", {window(SDL_WINDOWEVENT_SHOWN)}, background(false)},
      {"away and back: the latest move counts",
       {plain(SDL_APP_DIDENTERBACKGROUND), plain(SDL_APP_DIDENTERFOREGROUND)},
       background(false)},
      {"a click", {mouseDown(1, 1), mouseUp(1, 1)}, {}},
      {"Escape", {key(SDL_SCANCODE_ESCAPE)}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SdlInput input(highDpi);
    for (const auto& e : c.events) input.handle(e);
    const LoopRequests r = input.takeRequests();
    EXPECT_EQ(r.quit, c.expected.quit);
    EXPECT_EQ(r.toggleFullscreen, c.expected.toggleFullscreen);
    EXPECT_EQ(r.resized, c.expected.resized);
    EXPECT_EQ(r.background, c.expected.background);
    const LoopRequests again = input.takeRequests();
    EXPECT_FALSE(again.quit || again.toggleFullscreen || again.resized || again.background);
  }
}

TEST(SdlInput, ReadsTheWindowsSizeAtEachEventSoThatAResizeTakesEffectAtOnce) {
  Geometry g{100, 100, 100, 100};
  SdlInput input([&g] { return g; });
  input.handle(mouseDown(10, 10));
  g = {200, 50, 400, 100};
  input.handle(mouseUp(10, 10));
  const InputFrame frame = input.poll();
  ASSERT_EQ(frame.pointer.size(), 2u);
  EXPECT_FLOAT_EQ(frame.pointer[0].position.y, 90);
  EXPECT_FLOAT_EQ(frame.pointer[1].position.x, 20);
  EXPECT_FLOAT_EQ(frame.pointer[1].position.y, 80);
}

}  // namespace
}  // namespace budaya::sdl
