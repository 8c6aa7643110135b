#pragma once

#include <cstdint>

#include "platform/game.h"
#include "platform/headless/recording_audio.h"
#include "platform/headless/scripted_input.h"

namespace budaya {

// The game on a simulated clock with a fixed step, scripted input and recording audio.
class HeadlessGame {
 public:
  HeadlessGame(SceneSource& scenes, GameEvents& events, std::uint32_t seed = 1, double fps = 60);

  void launch() { game_.launch(); }
  // Runs frames of the fixed step and stops exactly at `time` (the last step may be shorter).
  void advanceTo(double time);
  void advance(double seconds) { advanceTo(game_.time() + seconds); }
  // One frame of the fixed step; nothing once the game has quit.
  void step();

  // Input for the next frame.
  void press(Vec2 pixels) { input_.press(pixels); }
  void move(Vec2 pixels) { input_.move(pixels); }
  void release(Vec2 pixels) { input_.release(pixels); }
  void back() { input_.back(); }
  // A press and a release at the centre of the node on screen, in the next frame.
  void tap(const Node& node) { input_.tap(node); }

  Game& game() { return game_; }
  Scene& scene() { return game_.scene(); }
  RecordingAudio& audio() { return audio_; }
  double time() const { return game_.time(); }
  double stepSeconds() const { return step_; }
  // The time of the next frame on the grid of the fixed step.
  double nextStepTime() const;

 private:
  void frame(double delta);
  RecordingAudio audio_;
  Game game_;
  double step_;
  ScriptedInput input_;
};

}  // namespace budaya
