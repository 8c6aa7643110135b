/*
 * Folds mouse, touch, key and window events into one pointer stream and a few flags. Events enter
 * one by one through handle, which fills frame_ with what the game sees and requests_ with what
 * the loop must do; poll and takeRequests each hand out one of these and reset it. mouseDown_ and
 * finger_ outlive both resets and shut each other out, so a press, its moves and its release come
 * from the same device.
 */
#include "platform/sdl/sdl_input.h"

namespace budaya::sdl {

// Scales window coordinates to output pixels, then flips y. With an 800x600 window and a 1600x1200
// output, (100, 50) becomes (200, 1100). A window side of 0 gives scale 1 instead of a division by
// zero.
Vec2 SdlInput::fromWindow(int x, int y) const {
  const Geometry g = geometry_();
  // High-DPI: the renderer draws more pixels than the window has coordinates.
  const float sx = g.windowWidth > 0 ? float(g.outputWidth) / float(g.windowWidth) : 1;
  const float sy = g.windowHeight > 0 ? float(g.outputHeight) / float(g.windowHeight) : 1;
  return {float(x) * sx, float(g.outputHeight) - float(y) * sy};
}

// SDL gives touch positions as fractions of the window from the top left, so no window size is
// needed: (0.25, 0.25) on a 1600x1200 output becomes (400, 900).
Vec2 SdlInput::fromTouch(float x, float y) const {
  const Geometry g = geometry_();
  return {x * float(g.outputWidth), (1 - y) * float(g.outputHeight)};
}

void SdlInput::windowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
      requests_.quit = true;
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:  // another screen may have another pixel density
      requests_.resized = true;
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      // A later event overwrites an earlier one until the requests are taken; unset means nothing
      // changed.
      requests_.background = true;
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
      requests_.background = false;
      break;
    default:
      break;
  }
}

void SdlInput::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      // SDL also reports every touch as a mouse click; the finger events below carry it.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
          finger_)
        break;
      mouseDown_ = true;
      pointer(PointerEvent::Kind::Press, fromWindow(event.button.x, event.button.y));
      break;
    case SDL_MOUSEMOTION:
      // Movement without a held button is dropped, so the game sees no hovering.
      if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
      pointer(PointerEvent::Kind::Move, fromWindow(event.motion.x, event.motion.y));
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
          !mouseDown_)
        break;
      mouseDown_ = false;
      pointer(PointerEvent::Kind::Release, fromWindow(event.button.x, event.button.y));
      break;
    case SDL_FINGERDOWN:
      if (finger_ || mouseDown_) break;
      finger_ = Finger{event.tfinger.touchId, event.tfinger.fingerId};
      pointer(PointerEvent::Kind::Press, fromTouch(event.tfinger.x, event.tfinger.y));
      break;
    case SDL_FINGERMOTION:
      // An empty finger_ equals no finger, so this also drops the motion of fingers that never
      // became the pointer.
      if (finger_ != Finger{event.tfinger.touchId, event.tfinger.fingerId}) break;
      pointer(PointerEvent::Kind::Move, fromTouch(event.tfinger.x, event.tfinger.y));
      break;
    case SDL_FINGERUP:
      if (finger_ != Finger{event.tfinger.touchId, event.tfinger.fingerId}) break;
      finger_.reset();
      pointer(PointerEvent::Kind::Release, fromTouch(event.tfinger.x, event.tfinger.y));
      break;
    case SDL_KEYDOWN:
      // Without this, holding F11 would keep toggling full screen.
      if (event.key.repeat) break;
      if (event.key.keysym.scancode == SDL_SCANCODE_ESCAPE ||
          event.key.keysym.scancode == SDL_SCANCODE_AC_BACK)
        frame_.back = true;
      else if (event.key.keysym.scancode == SDL_SCANCODE_F11)
        requests_.toggleFullscreen = true;
      break;
    case SDL_QUIT:
      requests_.quit = true;
      break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
      requests_.background = true;
      break;
    case SDL_APP_WILLENTERFOREGROUND:
    case SDL_APP_DIDENTERFOREGROUND:
      requests_.background = false;
      break;
    case SDL_WINDOWEVENT:
      windowEvent(event.window);
      break;
    default:
      break;
  }
}

InputFrame SdlInput::poll() {
  InputFrame frame = std::move(frame_);
  // A moved-from frame has no guaranteed content, so it is reset explicitly, Back flag included.
  frame_ = {};
  return frame;
}

LoopRequests SdlInput::takeRequests() {
  LoopRequests requests = requests_;
  requests_ = {};
  return requests;
}

}  // namespace budaya::sdl
