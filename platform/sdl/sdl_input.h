#pragma once

#include <SDL.h>

#include <functional>
#include <optional>

#include "platform/input_source.h"

namespace budaya::sdl {

// Sizes of the window in SDL's window coordinates and of what the renderer draws, in pixels.
// They differ on high-DPI screens.
struct Geometry {
  int windowWidth = 0, windowHeight = 0;
  int outputWidth = 0, outputHeight = 0;
};

// What the frame loop itself must act on, gathered since it last asked.
struct LoopRequests {
  bool quit = false;
  bool toggleFullscreen = false;
  bool resized = false;
  // The latest move to the background (true) or back to the foreground (false), if any.
  std::optional<bool> background;
};

// Turns SDL events into the game's input: the mouse and touch fingers become one pointer in
// renderer pixels, y up from the bottom-left; Escape and Android's Back key are the Back key.
class SdlInput final : public InputSource {
 public:
  explicit SdlInput(std::function<Geometry()> geometry) : geometry_(std::move(geometry)) {}

  void handle(const SDL_Event& event);
  // The pointer events and Back of this frame; they are cleared for the next one.
  InputFrame poll() override;
  // What the loop must do; cleared for the next call.
  LoopRequests takeRequests();

 private:
  void pointer(PointerEvent::Kind kind, Vec2 position) {
    frame_.pointer.push_back({kind, position});
  }
  Vec2 fromWindow(int x, int y) const;
  Vec2 fromTouch(float x, float y) const;
  void windowEvent(const SDL_WindowEvent& event);

  struct Finger {
    SDL_TouchID touch;
    SDL_FingerID finger;
    bool operator==(const Finger&) const = default;
  };

  std::function<Geometry()> geometry_;
  InputFrame frame_;
  LoopRequests requests_;
  bool mouseDown_ = false;
  std::optional<Finger> finger_;  // the finger that is the pointer until it lifts
};

}  // namespace budaya::sdl
