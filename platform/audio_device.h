#pragma once

namespace budaya {

class SoundPlayer;
struct SoundClip;

// Makes the noise. What plays and since when is kept by SoundPlayer; a device only follows it,
// so the game runs the same with no device at all.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual void play(const SoundPlayer& player, const SoundClip& clip, double delay, bool loop) = 0;
  virtual void playOneShot(const SoundPlayer& player, const SoundClip& clip) = 0;
  virtual void stop(const SoundPlayer& player) = 0;
  virtual void setMuted(const SoundPlayer& player, bool muted) = 0;
  // The player ends with its scene: silence it and forget it.
  virtual void release(const SoundPlayer& player) = 0;
};

// Plays nothing, on any kind of device: for a game without a sound card, and for scenes built
// only to be checked.
template <typename Device>
class SilentPlayback : public Device {
 public:
  void play(const SoundPlayer&, const SoundClip&, double, bool) override {}
  void playOneShot(const SoundPlayer&, const SoundClip&) override {}
  void stop(const SoundPlayer&) override {}
  void setMuted(const SoundPlayer&, bool) override {}
  void release(const SoundPlayer&) override {}
};
using SilentAudio = SilentPlayback<AudioDevice>;

}  // namespace budaya
