/*
 * Reads a script line by line into commands, checking word counts, numbers and node properties on
 * the way. The first bad line ends the parse with an empty list and its line number in `error`; a
 * script without commands also gives an empty list, so callers have to test `error`. Names of
 * nodes, fields and flags are only copied, and the session looks them up when the command is due.
 * The two number readers also serve budaya-sim's command line.
 */
#include "app/sim/script.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <sstream>

#include "scene/voice_file.h"

namespace budaya::sim {

namespace {

// Each of these has a branch in Session::probe(); a name added only here would parse and then
// print an empty value. The unknown property message in parseScript() repeats the list.
constexpr std::array<const char*, 10> kProperties{"scale",    "pos",    "screen",       "rot",
                                                  "anchored", "active", "interactable", "text",
                                                  "picture",  "alpha"};

}  // namespace

std::optional<double> number(const std::string& s) {
  double v = 0;
  const char* end = s.data() + s.size();
  // Plain decimals only: no hexadecimal, no trailing letters.
  auto [stop, error] = std::from_chars(s.data(), end, v, std::chars_format::fixed);
  // The fixed format leaves an exponent unread, so "1e3" stops at the e and fails. from_chars does
  // accept "inf" and "nan", which isfinite() turns away.
  if (error != std::errc() || stop != end || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<std::uint32_t> wholeNumber(const std::string& s) {
  std::uint32_t v = 0;
  const char* end = s.data() + s.size();
  auto [stop, error] = std::from_chars(s.data(), end, v);
  // The unsigned type refuses a minus sign, and 4294967296 fails as out of range.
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
  // Gives back the empty list so that a caller can return it directly; arity() wants only the
  // effect on `error`, and its callers return an empty list themselves.
  auto fail = [&](const std::string& m) {
    error = ParseError{lineNumber, m};
    return std::vector<Command>{};
  };
  while (std::getline(in, text)) {
    ++lineNumber;
    // The cut is made wherever the # stands, even inside a word, so no name can contain one.
    if (auto hash = text.find('#'); hash != std::string::npos) text.resize(hash);
    std::istringstream words(text);
    std::vector<std::string> w;
    for (std::string s; words >> s;) w.push_back(s);
    if (w.empty()) continue;
    if (w[0] != "at" || w.size() < 3)
      return fail("expected \"at TIME COMMAND ...\", found \"" + text + "\"");
    auto time = number(w[1]);
    if (!time || *time < 0) return fail("expected a time in seconds, found \"" + w[1] + "\"");
    Command c{Command::Kind::End, *time, lineNumber, {}, {}};
    const std::string& cmd = w[2];
    const std::size_t args = w.size() - 3;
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
            "found \"" +
            w[3] + "\"");
      c.kind = Command::Kind::Shot;
      c.name = w[3];
    } else if (cmd == "end") {
      if (!arity(0, "end")) return {};
      c.kind = Command::Kind::End;
    } else if (cmd == "drag") {
      // The count starts after the command word: "at 1 drag Pot 300 200 over 0.5" has five, with
      // "over" in w[6] and its seconds in w[7]. The short form keeps the default `over` of 0.2.
      if (args != 3 && !(args == 5 && w[6] == "over"))
        return fail("expected \"at TIME drag NAME X Y [over SECONDS]\"");
      auto x = number(w[4]), y = number(w[5]);
      if (!x || !y) return fail("expected screen pixels X Y, found \"" + w[4] + " " + w[5] + "\"");
      c.kind = Command::Kind::Drag;
      c.name = w[3];
      c.x = static_cast<float>(*x);
      c.y = static_cast<float>(*y);
      if (args == 5) {
        auto over = number(w[7]);
        if (!over || *over < 0)
          return fail("expected a drag time in seconds, found \"" + w[7] + "\"");
        c.over = *over;
      }
    } else if (cmd == "probe") {
      if (args == 1) {
        c.kind = Command::Kind::ProbeField;
        c.name = w[3];
      } else if (args == 2 && w[3] == "flag") {
        // Tested before the node form, so the first of two words is taken as this keyword even if
        // a node is named "flag".
        c.kind = Command::Kind::ProbeFlag;
        c.name = w[4];
      } else if (args == 2) {
        if (!isNodeProperty(w[4]))
          return fail("unknown property \"" + w[4] +
                      "\"; expected scale, pos, screen, rot, anchored, active, interactable, "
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
      return fail("unknown command \"" + cmd +
                  "\"; expected tap, back, drag, release, probe, shot or end");
    }
    commands.push_back(std::move(c));
  }
  // The session walks its queues by index and looks only at the next entry, so it relies on this
  // order.
  std::stable_sort(commands.begin(), commands.end(),
                   [](const Command& a, const Command& b) { return a.time < b.time; });
  return commands;
}

}  // namespace budaya::sim
