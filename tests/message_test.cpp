// Messages that quote what a file or a script holds: short, and with nothing a terminal obeys.
#include <gtest/gtest.h>

#include <string>

#include "scene/scene_error.h"

namespace {

using budaya::boundMessage;
using budaya::kQuotedBytes;
using budaya::quoteForMessage;

TEST(MessageQuote, EscapesWhatATerminalWouldObeyAndKeepsLetters) {
  struct Case {
    const char* what;
    std::string text, quoted;
  };
  const Case cases[] = {
      {"plain", "Tombol_Satu", "\"Tombol_Satu\""},
      {"empty", "", "\"\""},
      {"line ends and tabs", "a\nb\tc\r", "\"a\\nb\\tc\\r\""},
      {"escape sequences", "\x1b[2J\x1b]0;x\x07", "\"\\x1b[2J\\x1b]0;x\\x07\""},
      {"NUL and DEL", std::string("a\0b\x7f", 4), "\"a\\x00b\\x7f\""},
      {"letters of other scripts", "Rendang \xc3\xa9 \xe2\x80\x94 \xf0\x9f\x8d\x9b",
       "\"Rendang \xc3\xa9 \xe2\x80\x94 \xf0\x9f\x8d\x9b\""},
      {"a C1 control, which some terminals obey as ESC",
       "a\xc2\x9b"
       "2J",
       "\"a\\xc2\\x9b2J\""},
      {"bytes that are no UTF-8", "\xff\xc3(\xe2\x82", "\"\\xff\\xc3(\\xe2\\x82\""},
      {"an overlong slash", "\xc0\xaf", "\"\\xc0\\xaf\""},
      {"a surrogate", "\xed\xa0\x80", "\"\\xed\\xa0\\x80\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(quoteForMessage(c.text), c.quoted);
  }
}

TEST(MessageQuote, ALongTextShowsItsStartAndSaysItsLength) {
  const std::string text(5000, 'x');
  EXPECT_EQ(quoteForMessage(text),
            "\"" + std::string(kQuotedBytes, 'x') + "...\" (5000 bytes in all)");
  // Exactly at the bound nothing is cut.
  EXPECT_EQ(quoteForMessage(std::string(kQuotedBytes, 'y')),
            "\"" + std::string(kQuotedBytes, 'y') + "\"");
  // An escape or a letter is never cut in half.
  for (const std::string& unit : {std::string("\x1b"), std::string("\xc3\xa9")}) {
    std::string many;
    for (int i = 0; i < 300; ++i) many += unit;
    const std::string quoted = quoteForMessage(many);
    const std::string shown = quoted.substr(1, quoted.find("...\"") - 1);
    EXPECT_LE(shown.size(), kQuotedBytes);
    const std::string one = unit == "\x1b" ? "\\x1b" : unit;
    EXPECT_EQ(shown.size() % one.size(), 0u) << shown;
    EXPECT_EQ(shown.find(std::string(1, '\x1b')), std::string::npos);
  }
}

TEST(MessageBound, CutsLongQuotedStretchesEscapesAllAndChangesAMessageOnlyOnce) {
  const std::string name(3000, 'n');
  struct Case {
    const char* what;
    std::string message, bounded;
  };
  const Case cases[] = {
      {"a message as the loader writes it", "menu.json: nodes[3]: node \"Judul\" has no text",
       "menu.json: nodes[3]: node \"Judul\" has no text"},
      {"a long name between quotes",
       "a.json: class: no controller class \"" + name + "\" (known: A, B)",
       "a.json: class: no controller class \"" + std::string(kQuotedBytes, 'n') +
           "... (3000 bytes in all)\" (known: A, B)"},
      {"control bytes anywhere", "a.json: \x1b[31m\"x\ny\"", "a.json: \\x1b[31m\"x\\ny\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string once = boundMessage(c.message);
    EXPECT_EQ(once, c.bounded);
    EXPECT_EQ(boundMessage(once), once);
    EXPECT_EQ(boundMessage(quoteForMessage(c.message)), quoteForMessage(c.message));
  }
}

// The loader's messages all pass through Faults and SceneError, whoever wrote them.
TEST(MessageBound, FaultsAndSceneErrorsHoldBoundedMessages) {
  budaya::Faults faults("rusak.json");
  faults.add("nodes[0].name", "no node named \"" + std::string(1000, 'z') + "\x1b[2J\"");
  const std::vector<std::string> messages = faults.take();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_LT(messages[0].size(), 300u) << messages[0];
  EXPECT_EQ(messages[0].find('\x1b'), std::string::npos);

  const budaya::SceneError error({"scenes.json: \"\x07" + std::string(1000, 'q') + "\""});
  EXPECT_LT(error.messages()[0].size(), 300u);
  EXPECT_EQ(std::string(error.what()), error.messages()[0]);
  EXPECT_EQ(error.messages()[0].find('\x07'), std::string::npos);
}

}  // namespace
