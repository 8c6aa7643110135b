/*
 * Turns the text of a script into commands sorted by time, or into one error with its line number.
 * parseScript takes bounded lines from readLine, cuts off comments, splits the rest into words and
 * checks their count and ranges before it stores a command. The first bad line ends the parse with
 * an empty list; an empty script gives an empty list too, so callers must look at the error and
 * not at the list.
 */
#include "app/sim/script.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <sstream>

#include "scene/scene_error.h"
#include "scene/voice_file.h"

namespace budaya::sim {

namespace {

constexpr std::array<const char*, 10> kProperties{"scale",    "pos",    "screen",       "rot",
                                                  "anchored", "active", "interactable", "text",
                                                  "picture",  "alpha"};

// End means that nothing was left to read. A last line without its '\n' comes back as Line, and
// End follows on the next call.
enum class LineRead { Line, End, TooLong, Failed };

// Reads one line (without its '\n') of at most kLongestLine bytes. A longer line is not read
// further: a stream that never ends a line would otherwise fill the memory.
LineRead readLine(std::istream& in, std::string& line) {
  line.clear();
  using Traits = std::istream::traits_type;
  for (;;) {
    const auto c = in.get();
    if (Traits::eq_int_type(c, Traits::eof())) {
      // Only bad() tells a failed read from the plain end of the input, as both give eof here.
      if (in.bad()) return LineRead::Failed;
      return line.empty() ? LineRead::End : LineRead::Line;  // the last line may lack its '\n'
    }
    if (Traits::to_char_type(c) == '\n') return LineRead::Line;
    // Tested after the '\n' and before the byte is added, so a line of exactly 4096 bytes passes
    // and a 4097th byte gives TooLong.
    if (line.size() == kLongestLine) return LineRead::TooLong;
    line += Traits::to_char_type(c);
  }
}

// A control byte that is not white space (a '\r' before the '\n' is).
bool isStrayControl(char c) {
  // std::isspace is undefined for negative values, which a plain char above 0x7f may have. Such
  // bytes, as in UTF-8 names, are not counted as control bytes.
  const auto b = static_cast<unsigned char>(c);
  return (b < 0x20 && !std::isspace(b)) || b == 0x7f;
}

// Prints a limit as "86400" where std::to_string of a double would give "86400.000000".
std::string whole(double s) {
  return std::to_string(static_cast<long long>(s));
}

}  // namespace

std::optional<double> number(const std::string& s) {
  double v = 0;
  const char* end = s.data() + s.size();
  // Plain decimals only: no hexadecimal, no trailing letters.
  auto [stop, error] = std::from_chars(s.data(), end, v, std::chars_format::fixed);
  // An empty string gives an error code, "1.5s" stops before the end, and "inf" and "nan", which
  // from_chars reads without complaint, fail the last test. A leading '+' is refused as well.
  if (error != std::errc() || stop != end || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<std::uint32_t> wholeNumber(const std::string& s) {
  std::uint32_t v = 0;
  const char* end = s.data() + s.size();
  // The unsigned type makes "-1" an error, and 4294967296 is out of range.
  auto [stop, error] = std::from_chars(s.data(), end, v);
  if (error != std::errc() || stop != end) return std::nullopt;
  return v;
}

bool isNodeProperty(const std::string& p) {
  return std::find(kProperties.begin(), kProperties.end(), p) != kProperties.end();
}

std::vector<Command> parseScript(std::istream& in, std::optional<ParseError>& error) {
  std::vector<Command> commands;
  std::string text;
  int lineNumber = 0;
  // Sets the error and gives the empty list to return with it, so a branch can end the parse in
  // one statement.
  auto fail = [&](const std::string& m) {
    error = ParseError{lineNumber, m};
    return std::vector<Command>{};
  };
  for (;;) {
    // Cleared before each read, so that a failed one can't be blamed on an error left by some
    // earlier call.
    errno = 0;
    const LineRead read = readLine(in, text);
    if (read == LineRead::End) break;
    // Blank and comment lines count too. The number goes up before the tests below, so that their
    // messages name the line just read.
    if (++lineNumber > kMostLines)
      return fail("a script holds at most " + std::to_string(kMostLines) + " lines");
    if (read == LineRead::Failed)
      return fail(std::string("cannot read the script: ") +
                  (errno ? std::strerror(errno) : "the read failed"));
    if (read == LineRead::TooLong)
      return fail("a line holds at most " + std::to_string(kLongestLine) +
                  " bytes; the one starting " + quoteForMessage(text.substr(0, 40)) + " is longer");
    // Names are echoed in messages, so they are kept short and free of terminal commands.
    if (std::any_of(text.begin(), text.end(), isStrayControl))
      return fail("a script line holds no control bytes but white space, found " +
                  quoteForMessage(text));
    // A '#' starts a comment even inside a word: "tap a#b" taps a. The cut comes after the control
    // byte test, which therefore covers comments as well.
    if (auto hash = text.find('#'); hash != std::string::npos) text.resize(hash);
    std::istringstream words(text);
    std::vector<std::string> w;
    for (std::string s; words >> s;) w.push_back(s);
    if (w.empty()) continue;
    for (const std::string& word : w)
      if (word.size() > kLongestWord)
        return fail("a word of a script holds at most " + std::to_string(kLongestWord) +
                    " bytes, found " + quoteForMessage(word));
    if (w[0] != "at" || w.size() < 3)
      return fail("expected \"at TIME COMMAND ...\", found " + quoteForMessage(text));
    auto time = number(w[1]);
    if (!time || *time < 0)
      return fail("expected a time in seconds, found " + quoteForMessage(w[1]));
    if (*time > kLatestTime)
      return fail("a script runs at most " + whole(kLatestTime) +
                  " seconds (a day of game time), found the time " + quoteForMessage(w[1]));
    // The kind is only a filler until a branch below sets it; x, y and over keep their defaults,
    // so a drag without "over" lasts 0.2 seconds.
    Command c{Command::Kind::End, *time, lineNumber, {}, {}};
    const std::string& cmd = w[2];
    const std::size_t args = w.size() - 3;
    // Calls fail only to set the error, so a caller that gets false must return an empty list
    // itself.
    auto arity = [&](std::size_t n, const char* usage) -> bool {
      if (args == n) return true;
      fail(std::string("expected \"at TIME ") + usage + "\"");
      return false;
    };
    if (cmd == "tap") {
      if (!arity(1, "tap NAME")) return {};
      c.kind = Command::Kind::Tap;
      c.name = w[3];
    } else if (cmd == "back") {
      if (!arity(0, "back")) return {};
      c.kind = Command::Kind::Back;
    } else if (cmd == "release") {
      if (!arity(0, "release")) return {};
      c.kind = Command::Kind::Release;
    } else if (cmd == "shot") {
      if (!arity(1, "shot NAME")) return {};
      // The name becomes a file name in the render folder: nothing that could leave it.
      if (!isFileSafeName(w[3]))
        return fail(
            "a shot's name becomes its file name: expected letters, digits, '_' or '-', "
            "found " +
            quoteForMessage(w[3]));
      c.kind = Command::Kind::Shot;
      c.name = w[3];
    } else if (cmd == "end") {
      if (!arity(0, "end")) return {};
      c.kind = Command::Kind::End;
    } else if (cmd == "drag") {
      // For "at 2 drag Cup 300 400 over 1.5" args is 5, with the name in w[3], the target in w[4]
      // and w[5], and the seconds in w[7].
      if (args != 3 && !(args == 5 && w[6] == "over"))
        return fail("expected \"at TIME drag NAME X Y [over SECONDS]\"");
      auto x = number(w[4]), y = number(w[5]);
      if (!x || !y || std::abs(*x) > kFarthestPixel || std::abs(*y) > kFarthestPixel)
        return fail("expected screen pixels X Y, each within " + whole(kFarthestPixel) +
                    " of 0, found " + quoteForMessage(w[4] + " " + w[5]));
      c.kind = Command::Kind::Drag;
      c.name = w[3];
      c.x = static_cast<float>(*x);
      c.y = static_cast<float>(*y);
      if (args == 5) {
        auto over = number(w[7]);
        if (!over || *over < 0)
          return fail("expected a drag time in seconds, found " + quoteForMessage(w[7]));
        if (*over > kLongestDrag)
          return fail("a drag lasts at most " + whole(kLongestDrag) + " seconds, found " +
                      quoteForMessage(w[7]));
        c.over = *over;
      }
    } else if (cmd == "probe") {
      // The number of words picks the form, and "flag" is tried before a node's name: "probe flag
      // text" asks for the global flag text, not for the text of a node named flag.
      if (args == 1) {
        c.kind = Command::Kind::ProbeField;
        c.name = w[3];
      } else if (args == 2 && w[3] == "flag") {
        c.kind = Command::Kind::ProbeFlag;
        c.name = w[4];
      } else if (args == 2) {
        if (!isNodeProperty(w[4]))
          return fail("unknown property " + quoteForMessage(w[4]) +
                      "; expected scale, pos, screen, rot, anchored, active, interactable, "
                      "text, picture or alpha");
        c.kind = Command::Kind::ProbeNode;
        c.name = w[3];
        c.property = w[4];
      } else {
        return fail(
            "expected \"at TIME probe NAME PROPERTY\", \"at TIME probe FIELD\" or "
            "\"at TIME probe flag NAME\"");
      }
    } else {
      return fail("unknown command " + quoteForMessage(cmd) +
                  "; expected tap, back, drag, release, probe, shot or end");
    }
    commands.push_back(std::move(c));
  }
  // Lines may be written in any order; the session walks the commands with a plain index and
  // relies on their times never going down.
  std::stable_sort(commands.begin(), commands.end(),
                   [](const Command& a, const Command& b) { return a.time < b.time; });
  return commands;
}

}  // namespace budaya::sim
