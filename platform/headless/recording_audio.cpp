/*
 * Each device call appends one entry in call order, stamped with the watched clock's time, or 0
 * while no clock is watched.
 */
#include "platform/headless/recording_audio.h"

#include "platform/sound_player.h"

namespace budaya {

using What = RecordingAudio::Record::What;

void RecordingAudio::play(const SoundPlayer& p, const SoundClip& clip, double delay, bool loop) {
  records.push_back({now(), p.name, What::Play, clip.name, delay, loop});
}

void RecordingAudio::playOneShot(const SoundPlayer& p, const SoundClip& clip) {
  // Delay and loop keep their defaults, 0 and false, so only the kind tells this from an
  // immediate, unlooped play.
  records.push_back({now(), p.name, What::OneShot, clip.name});
}

void RecordingAudio::stop(const SoundPlayer& p) {
  records.push_back({now(), p.name, What::Stop, {}});
}

void RecordingAudio::setMuted(const SoundPlayer& p, bool muted) {
  records.push_back({now(), p.name, muted ? What::Mute : What::Unmute, {}});
}

void RecordingAudio::release(const SoundPlayer& p) {
  records.push_back({now(), p.name, What::Release, {}});
}

}  // namespace budaya
