#pragma once

#include <ostream>
#include <string>

#include "platform/clock.h"
#include "platform/events.h"

namespace budaya::sim {

// Prints every event as one trace line beginning with the game time of its frame.
class TracePrinter final : public GameEvents {
 public:
  explicit TracePrinter(std::ostream& out) : out_(out) {}
  void watch(const Clock& clock) { clock_ = &clock; }

  void sceneCreated(int number, const std::string& name, const std::string& controller) override;
  void log(const std::string& line) override;
  void sound(const std::string& player, SoundOp op, double delay, const std::string& clip) override;
  void trigger(const std::string& animator, const std::string& name) override;
  void state(const std::string& animator, const std::string& name) override;
  void quit() override;

  // A line of its own, stamped with the current time.
  std::ostream& line();

 private:
  std::ostream& out_;
  const Clock* clock_ = nullptr;
};

// Numbers with up to four decimals, texts quoted with \n for a line feed, booleans as words.
std::string formatNumber(double v);
std::string quote(const std::string& text);

}  // namespace budaya::sim
