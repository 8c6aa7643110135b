#pragma once

#include <string>

#include "platform/assets.h"
#include "platform/services.h"

namespace budaya {

// A sound source holding a current clip. The model of what plays lives here.
class SoundPlayer {
 public:
  explicit SoundPlayer(Services& services) : services_(services) {}
  ~SoundPlayer();
  SoundPlayer(const SoundPlayer&) = delete;
  SoundPlayer& operator=(const SoundPlayer&) = delete;

  std::string name;  // the name in traces: the controller field that refers to it, or its node
  bool loop = false;
  float volume = 1;

  const SoundClip* clip() const { return clip_; }
  void setClip(const SoundClip* clip) { clip_ = clip; }

  void play();                              // the clip from its beginning
  void playDelayed(double seconds);         // the clip from its beginning, after a delay
  void playOneShot(const SoundClip& clip);  // once, over whatever plays
  void stop();                              // silences one-shots too
  void mute();
  void unmute();

  bool muted() const { return muted_; }
  // Whether the current clip is sounding (or waiting to start) at this moment of game time.
  bool isPlaying() const;
  double startsAt() const { return startsAt_; }

 private:
  void report(GameEvents::SoundOp op, double delay = 0, const std::string& clip = {});
  Services& services_;
  const SoundClip* clip_ = nullptr;
  bool playing_ = false;
  bool muted_ = false;
  double startsAt_ = 0;
};

}  // namespace budaya
