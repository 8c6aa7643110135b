#pragma once

#include <string>
#include <vector>

#include "platform/audio_device.h"
#include "platform/clock.h"

namespace budaya {

// The test audio device: it makes no sound and records what would play, and when.
class RecordingAudio final : public AudioDevice {
 public:
  // The clock whose time stamps the records.
  void watch(const Clock& clock) { clock_ = &clock; }

  struct Record {
    enum class What { Play, OneShot, Stop, Mute, Unmute, Release };
    double time;
    std::string player;
    What what;
    std::string clip;
    double delay = 0;
    bool loop = false;
  };
  std::vector<Record> records;

  void play(const SoundPlayer& player, const SoundClip& clip, double delay, bool loop) override;
  void playOneShot(const SoundPlayer& player, const SoundClip& clip) override;
  void stop(const SoundPlayer& player) override;
  void setMuted(const SoundPlayer& player, bool muted) override;
  void release(const SoundPlayer& player) override;

 private:
  double now() const { return clock_ ? clock_->time : 0; }
  const Clock* clock_ = nullptr;
};

}  // namespace budaya
