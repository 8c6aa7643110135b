#pragma once

#include <string>
#include <string_view>

namespace budaya {

struct SoundClip;

// What a player would notice, reported as it happens. budaya-sim prints these as its trace;
// the desktop game prints only the debug log.
class GameEvents {
 public:
  enum class SoundOp { Play, PlayAfter, OneShot, Stop, Mute, Unmute };

  virtual ~GameEvents() = default;
  virtual void sceneCreated(int /*number*/, const std::string& /*name*/,
                            const std::string& /*controller*/) {}
  virtual void log(const std::string& /*line*/) {}
  virtual void sound(const std::string& /*player*/, SoundOp, double /*delay*/,
                     const std::string& /*clip*/) {}
  virtual void trigger(const std::string& /*animator*/, const std::string& /*name*/) {}
  virtual void state(const std::string& /*animator*/, const std::string& /*name*/) {}
  virtual void quit() {}
};

}  // namespace budaya
