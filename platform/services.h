#pragma once

#include "platform/audio_device.h"
#include "platform/clock.h"
#include "platform/events.h"

namespace budaya {

// What the parts of a scene share with the running game: the clock, the sound device and the
// event sink. One per game, outliving every scene.
struct Services {
  Clock clock;
  AudioDevice* audio = nullptr;
  GameEvents* events = nullptr;
};

}  // namespace budaya
