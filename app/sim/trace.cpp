/*
 * Writes game events as text, one line each, to a stream the printer refers to but does not own.
 * Each handler gets the stream from line(), which has already written the time stamp, and then
 * adds its own words and the closing line feed. The stream, and the clock once given, must outlive
 * the printer.
 */
#include "app/sim/trace.h"

#include <cmath>
#include <cstdio>

namespace budaya::sim {

// The fixed four decimals guarantee a point, so stripping zeros cannot eat into the whole part:
// 100 goes "100.0000", "100.", "100".
std::string formatNumber(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.4f", v);
  std::string s = buf;
  s.erase(s.find_last_not_of('0') + 1);
  if (s.back() == '.') s.pop_back();
  // A tiny negative such as -0.00001 rounds to "-0.0000" and is stripped to "-0".
  if (s == "-0") s = "0";
  return s;
}

std::string quote(const std::string& text) {
  std::string q = "\"";
  for (char c : text) {
    if (c == '\n')
      q += "\\n";
    else if (c == '"' || c == '\\')
      q += std::string("\\") + c;
    else
      q += c;
  }
  return q + "\"";
}

std::ostream& TracePrinter::line() {
  char buf[32];
  // Until watch() has supplied a clock, lines are stamped 0.000.
  std::snprintf(buf, sizeof buf, "%.3f", clock_ ? clock_->time : 0.0);
  return out_ << buf << ' ';
}

void TracePrinter::sceneCreated(int number, const std::string& name,
                                const std::string& controller) {
  // A negative number means the scene is shown by its name instead.
  line() << "scene " << (number >= 0 ? std::to_string(number) : name) << ' ' << controller << '\n';
}

void TracePrinter::log(const std::string& text) {
  line() << "log " << text << '\n';
}

void TracePrinter::sound(const std::string& player, SoundOp op, double delay,
                         const std::string& clip) {
  // The delay is printed just for PlayAfter and the clip just for OneShot; the other operations
  // ignore both.
  std::ostream& o = line() << "sound " << player << ' ';
  switch (op) {
    case SoundOp::Play:
      o << "play";
      break;
    case SoundOp::PlayAfter:
      o << "play after " << formatNumber(delay);
      break;
    case SoundOp::OneShot:
      o << "oneshot " << clip;
      break;
    case SoundOp::Stop:
      o << "stop";
      break;
    case SoundOp::Mute:
      o << "mute";
      break;
    case SoundOp::Unmute:
      o << "unmute";
      break;
  }
  o << '\n';
}

void TracePrinter::trigger(const std::string& animator, const std::string& name) {
  line() << "trigger " << animator << ' ' << name << '\n';
}

void TracePrinter::state(const std::string& animator, const std::string& name) {
  line() << "state " << animator << ' ' << name << '\n';
}

void TracePrinter::quit() {
  line() << "quit\n";
}

}  // namespace budaya::sim
