#pragma once

#include <cstdint>

#include "platform/game.h"
#include "platform/headless/recording_audio.h"

namespace budaya {

// The game on a simulated clock with a fixed step, scripted input and recording audio.
class HeadlessGame {
 public:
  HeadlessGame(SceneSource& scenes, GameEvents& events, std::uint32_t seed = 1, double fps = 60);

  void launch() { game_.launch(); }
  // Runs frames of the fixed step and stops exactly at `time` (the last step may be shorter).
  void advanceTo(double time);
  void advance(double seconds) { advanceTo(game_.time() + seconds); }
  // One frame of the fixed step.
  void step();

  // Input for the next frame.
  void press(Vec2 pixels);
  void move(Vec2 pixels);
  void release(Vec2 pixels);
  void back() { next_.back = true; }
  // A press and a release at the centre of the node on screen, in the next frame.
  void tap(const Node& node);

  Game& game() { return game_; }
  Scene& scene() { return game_.scene(); }
  RecordingAudio& audio() { return audio_; }
  double time() const { return game_.time(); }
  double stepSeconds() const { return step_; }

 private:
  void frame(double delta);
  RecordingAudio audio_;
  Game game_;
  double step_;
  InputFrame next_;
};

}  // namespace budaya
