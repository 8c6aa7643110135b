#include "scene/scene_error.h"

#include <cstdio>

namespace budaya {

namespace {

std::string join(const std::vector<std::string>& lines) {
  std::string all;
  for (const auto& l : lines) all += (all.empty() ? "" : "\n") + l;
  return all;
}

std::vector<std::string> bounded(std::vector<std::string> messages) {
  for (auto& m : messages) m = boundMessage(m);
  return messages;
}

// A stretch is cut only when it is this much longer than the bound, so that a stretch once cut
// (the bound plus the note of its length) is not cut again.
constexpr std::size_t kCutSlack = 40;

// The length of the UTF-8 character at `at`, or 0 when the bytes there are none or a C1
// control character (U+0080 to U+009F), which some terminals obey as they do ESC.
std::size_t characterLength(std::string_view s, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xbf;  // the range of the second byte
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
    if (lead == 0xc2) low = 0xa0;  // C1 controls
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    if (lead == 0xe0) low = 0xa0;   // overlong
    if (lead == 0xed) high = 0x9f;  // surrogates
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    if (lead == 0xf0) low = 0x90;
    if (lead == 0xf4) high = 0x8f;
  } else {
    return 0;
  }
  if (at + length > s.size() || byte(at + 1) < low || byte(at + 1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (byte(at + i) < 0x80 || byte(at + i) > 0xbf) return 0;
  return length;
}

// How `text` shows a byte or a character: as it is, or escaped.
void appendShown(std::string& out, std::string_view text, std::size_t& at) {
  const std::size_t length = characterLength(text, at);
  const unsigned char b = static_cast<unsigned char>(text[at]);
  if (length > 1) {
    out.append(text.substr(at, length));
    at += length;
    return;
  }
  ++at;
  if (length == 1 && b >= 0x20 && b != 0x7f) {
    out += static_cast<char>(b);
  } else if (b == '\n') {
    out += "\\n";
  } else if (b == '\t') {
    out += "\\t";
  } else if (b == '\r') {
    out += "\\r";
  } else {
    char hex[5];
    std::snprintf(hex, sizeof hex, "\\x%02x", b);
    out += hex;
  }
}

std::string shown(std::string_view text) {
  std::string out;
  for (std::size_t at = 0; at < text.size();) appendShown(out, text, at);
  return out;
}

// The first shown characters of `text` that fit in `limit` bytes.
std::string shownStart(std::string_view text, std::size_t limit) {
  std::string out, next;
  for (std::size_t at = 0; at < text.size();) {
    next.clear();
    appendShown(next, text, at);
    if (out.size() + next.size() > limit) break;
    out += next;
  }
  return out;
}

std::string lengthNote(std::string_view text) {
  return " (" + std::to_string(text.size()) + " bytes in all)";
}

}  // namespace

std::string quoteForMessage(std::string_view text) {
  const std::string all = shown(text);
  if (all.size() <= kQuotedBytes) return '"' + all + '"';
  // The note of the cut goes after the closing quote: it is not part of the text.
  return '"' + shownStart(text, kQuotedBytes) + "...\"" + lengthNote(text);
}

std::string boundMessage(std::string_view message) {
  std::string out;
  out.reserve(message.size());
  for (std::size_t at = 0; at <= message.size();) {
    const std::size_t quote = message.find('"', at);
    const std::size_t end = quote == message.npos ? message.size() : quote;
    const std::string_view stretch = message.substr(at, end - at);
    const std::string all = shown(stretch);
    out += all.size() <= kQuotedBytes + kCutSlack
               ? all
               : shownStart(stretch, kQuotedBytes) + "..." + lengthNote(stretch);
    if (quote == message.npos) break;
    out += '"';
    at = quote + 1;
  }
  return out;
}

SceneError::SceneError(std::vector<std::string> messages)
    : std::runtime_error(join(bounded(messages))), messages_(bounded(std::move(messages))) {}

void Faults::add(const std::string& where, const std::string& what) {
  messages_.push_back(boundMessage(file_ + ": " + (where.empty() ? "" : where + ": ") + what));
}

}  // namespace budaya
