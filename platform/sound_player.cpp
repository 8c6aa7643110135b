/*
 * Keeps its own account of what plays, as flags and a start time on the game clock, while orders
 * go first to the event sink and then to the sound device, either of which may be null.
 */
#include "platform/sound_player.h"

namespace budaya {

SoundPlayer::~SoundPlayer() {
  if (services_.audio) services_.audio->release(*this);
}

void SoundPlayer::report(GameEvents::SoundOp op, double delay, const std::string& clip) {
  if (services_.events) services_.events->sound(name, op, delay, clip);
}

void SoundPlayer::play() {
  playDelayed(0);
}

void SoundPlayer::playDelayed(double seconds) {
  if (seconds < 0) seconds = 0;
  // Without a clip nothing counts as playing, yet the order is still reported.
  playing_ = clip_ != nullptr;
  startsAt_ = services_.clock.time + seconds;
  report(seconds > 0 ? GameEvents::SoundOp::PlayAfter : GameEvents::SoundOp::Play, seconds);
  if (clip_ && services_.audio) services_.audio->play(*this, *clip_, seconds, loop);
}

// Leaves playing_ and startsAt_ alone, so isPlaying() takes no notice of one-shots.
void SoundPlayer::playOneShot(const SoundClip& clip) {
  report(GameEvents::SoundOp::OneShot, 0, clip.name);
  if (services_.audio) services_.audio->playOneShot(*this, clip);
}

void SoundPlayer::stop() {
  playing_ = false;
  report(GameEvents::SoundOp::Stop);
  if (services_.audio) services_.audio->stop(*this);
}

void SoundPlayer::mute() {
  muted_ = true;
  report(GameEvents::SoundOp::Mute);
  if (services_.audio) services_.audio->setMuted(*this, true);
}

void SoundPlayer::unmute() {
  muted_ = false;
  report(GameEvents::SoundOp::Unmute);
  if (services_.audio) services_.audio->setMuted(*this, false);
}

bool SoundPlayer::isPlaying() const {
  if (!playing_ || !clip_) return false;
  if (loop) return true;
  // A 2 s clip delayed by 1 s at time 10 counts as playing until 13, its wait included.
  return services_.clock.time < startsAt_ + clip_->length;
}

}  // namespace budaya
