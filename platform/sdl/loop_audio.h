#pragma once

#include "platform/audio_device.h"

namespace budaya::sdl {

// The audio device as the SDL frame loop drives it: besides playing, it holds delayed starts
// until the game time reaches them and stops with the app when it goes to the background.
class LoopAudio : public AudioDevice {
 public:
  // The game time now: called once after launch and then once a frame, after the game's step.
  // A delay asked for since the previous call counts from this time, the time of the frame
  // that asked for it.
  virtual void update(double gameTime) = 0;
  virtual void pause() = 0;
  virtual void resume() = 0;
  // Frees the sounds that nothing plays any more; the loop calls it when the scene changes.
  virtual void dropUnused() = 0;
};

// The device when there is no sound card: the game runs the same, silently.
class SilentLoopAudio final : public SilentPlayback<LoopAudio> {
 public:
  void update(double) override {}
  void pause() override {}
  void resume() override {}
  void dropUnused() override {}
};

}  // namespace budaya::sdl
