// Text keeps inside its box: the node's rectangle less its margin. Every text the game shows,
// the ones its controllers put into labels included, is drawn with the game's own renderer and
// font and checked for ink outside its box; and the fitting itself, shrinking and wrapping, the
// margin and the scene file's keys for them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/lib/controllers.h"
#include "platform/scene.h"
#include "platform/scroll_view.h"
#include "platform/sdl/node_renderer.h"
#include "platform/sdl/offscreen.h"
#include "platform/sdl/text_cache.h"
#include "platform/stage.h"
#include "play/timer_display.h"
#include "scene/controller_registry.h"
#include "scene/node_builder.h"
#include "scene/scene_library.h"

namespace budaya::sdl {
namespace {

using nlohmann::json;

// Where a frame differs from the cream it is cleared to, in screen pixels (y up) of whole
// columns and rows.
struct Ink {
  int count = 0;
  int left = 1 << 30, right = -1, bottom = 1 << 30, top = -1;
};

Ink inkOf(const SDL_Surface& s) {
  Ink ink;
  for (int row = 0; row < s.h; ++row) {
    const auto* line =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s.pixels) + row * s.pitch);
    for (int column = 0; column < s.w; ++column) {
      const Uint32 v = line[column];
      if (v == 0xfffff4dc) continue;  // the cream itself: most of the screen
      const int r = (v >> 16) & 0xff, g = (v >> 8) & 0xff, b = v & 0xff;
      if (std::max({std::abs(r - 0xff), std::abs(g - 0xf4), std::abs(b - 0xdc)}) < 40) continue;
      const int y = s.h - 1 - row;
      ++ink.count;
      ink.left = std::min(ink.left, column);
      ink.right = std::max(ink.right, column);
      ink.bottom = std::min(ink.bottom, y);
      ink.top = std::max(ink.top, y);
    }
  }
  return ink;
}

// A pixel counts as out of the box when it lies wholly outside it; an anti-aliased edge may
// touch the box's border pixel.
struct ScreenBox {
  float left, bottom, right, top;
  bool holds(const Ink& ink) const {
    return ink.left + 1 > left && ink.right < right && ink.bottom + 1 > bottom && ink.top < top;
  }
};

std::string describe(const Ink& ink, const ScreenBox& box) {
  std::ostringstream out;
  out << "ink x " << ink.left << ".." << ink.right + 1 << ", y " << ink.bottom << ".."
      << ink.top + 1 << "; box x " << box.left << ".." << box.right << ", y " << box.bottom << ".."
      << box.top;
  return out.str();
}

// Draws one label alone, at `scale` screen pixels a layout unit, centred on an offscreen screen,
// with the game's renderer and fonts: its ink and its box on that screen.
class LabelBench {
 public:
  LabelBench(int width, int height) : screen_(width, height) {}

  std::pair<Ink, ScreenBox> draw(const Node& like, const TextLabel& label, float scale) {
    Scene scene(services_, "code:text-fit", 0, "text-fit");
    Node& root = scene.root();
    root.position = {screen_.width() / 2.0f, screen_.height() / 2.0f, 0};
    root.scale = {scale, scale, 1};
    Node& n = root.addChild(std::make_unique<Node>(like.name));
    n.size = like.size;
    n.text = std::make_unique<TextLabel>(label);
    n.text->color = {0, 0, 0, 255};  // dark on the cream, whatever its own colour
    const Ink ink = draw(scene);
    const float cx = screen_.width() / 2.0f, cy = screen_.height() / 2.0f;
    const float halfW = (n.size.x / 2 - label.margin.x) * scale;
    const float halfH = (n.size.y / 2 - label.margin.y) * scale;
    return {ink, {cx - halfW, cy - halfH, cx + halfW, cy + halfH}};
  }

  Ink draw(const Scene& scene) {
    renderer_.draw(scene);
    return inkOf(*screen_.readPixels());
  }

  Services& services() { return services_; }

  TextCache& cache() { return cache_; }

 private:
  OffscreenScreen screen_;
  Services services_;
  NodeRenderer renderer_{screen_.renderer(), BUDAYA_ASSETS_DIR, BUDAYA_FONT_DIR};
  TextCache cache_{screen_.renderer(), BUDAYA_FONT_DIR};
};

// ---- Every text of every scene ----------------------------------------------------------------

// Controller lists whose entries a label shows, and what stands before them there.
struct ShownList {
  const char* file;
  const char* list;
  std::vector<const char*> labels;
  const char* before = "";
};

const std::vector<ShownList>& shownLists() {
  static const std::vector<ShownList> lists = {
      {"belajar.json", "Text_Bahasa", {"Container_Text_Bahasa"}, "Bahasa\n"},
      {"belajar.json", "Text_Atas_Pakaian", {"Container_Text_Atas"}},
      {"belajar.json", "Text_Atas_Rumah", {"Container_Text_Atas"}},
      {"belajar.json", "Text_Atas_Makanan", {"Container_Text_Atas"}},
      {"belajar.json", "Text_Bawah_Pakaian", {"Container_Text_Bawah"}},
      {"belajar.json", "Text_Bawah_Rumah", {"Container_Text_Bawah"}},
      {"belajar.json", "Text_Bawah_Makanan", {"Container_Text_Bawah"}},
      {"bermain_1.json", "Text_Pakaian_Soal", {"Text_Soal"}, "Pakaian Adat "},
      {"bermain_2.json",
       "String_Question",
       {"Text_Question_1_Container", "Text_Question_2_Container", "Text_Question_3_Container"}},
  };
  return lists;
}

// Texts the games' code writes into their labels: the timer when the time is up, a full score.
const std::vector<std::pair<const char*, std::string>>& writtenTexts() {
  static const std::vector<std::pair<const char*, std::string>> texts = {
      {"Text_Timer", games::kTimeUpText},
      {"Text_Timer", games::timerText({"10", "00"})},
      {"Text_Score", "100"},
      {"Text_Score2", "100"},
  };
  return texts;
}

json readJson(const std::filesystem::path& file) {
  std::ifstream in(file);
  return json::parse(in);
}

bool endsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// One text a label shows, where it comes from (for messages).
struct Shown {
  std::string where;
  const Node* node;
  TextLabel label;
};

ControllerRegistry gameControllers() {
  ControllerRegistry registry;
  registerGameControllers(registry);
  return registry;
}

// The game's scene list as the game loads it: every numbered and named scene, built.
class GameScenes {
 public:
  GameScenes()
      : scenesDir_(BUDAYA_ASSETS_DIR "/scenes"),
        registry_(gameControllers()),
        library_(scenesDir_, registry_, BUDAYA_VOICE_DIR, BUDAYA_SOUND_DIR) {
    library_.load();
    const json list = readJson(scenesDir_ / "scenes.json");
    for (int n = 0; n < library_.sceneCount(); ++n)
      if (library_.hasNumbered(n)) scenes_.push_back(library_.build(n, services_, stage_));
    const json named = list.value("named", json::object());
    for (const auto& [name, file] : named.items())
      scenes_.push_back(library_.build(name, services_, stage_));
  }
  ~GameScenes() {
    for (auto& s : scenes_) s->end();
  }

  // Every text of every scene: each label's own, and each entry of a list a label shows.
  std::vector<Shown> texts() {
    std::vector<Shown> all;
    for (auto& scene : scenes_) {
      scene->root().visit([&](const Node& n) {
        if (n.text) all.push_back({scene->file + ": " + n.name, &n, *n.text});
      });
      const json doc = readJson(scenesDir_ / scene->file);
      for (const ShownList& shown : shownLists()) {
        if (!endsWith(scene->file, shown.file)) continue;
        const json& entries = doc["controller"]["fields"][shown.list];
        EXPECT_FALSE(entries.empty()) << scene->file << " has no " << shown.list;
        for (const char* name : shown.labels) {
          Node* node = scene->findByName(name);
          if (!node || !node->text) {
            ADD_FAILURE() << scene->file << ": no label " << name;
            continue;
          }
          for (std::size_t k = 0; k < entries.size(); ++k) {
            TextLabel label = *node->text;
            label.text = shown.before + entries[k].get<std::string>();
            all.push_back({scene->file + ": " + name + " showing " + shown.list + "[" +
                               std::to_string(k) + "]",
                           node, label});
          }
        }
      }
      for (const auto& [name, text] : writtenTexts()) {
        Node* node = scene->findByName(name);
        if (!node || !node->text) continue;
        TextLabel label = *node->text;
        label.text = text;
        all.push_back({scene->file + ": " + name + " showing \"" + text + "\"", node, label});
      }
    }
    return all;
  }

  // The controllers' lists of texts that no row of shownLists() covers.
  std::vector<std::string> uncoveredTextLists() {
    std::vector<std::string> missing;
    std::set<std::string> seen;
    for (auto& scene : scenes_) {
      if (!seen.insert(scene->file).second) continue;
      const json doc = readJson(scenesDir_ / scene->file);
      for (const auto& item : doc["controller"]["fields"].items()) {
        const std::string& field = item.key();  // a name, not a binding: the lambda captures it
        const json& value = item.value();
        const bool texts = (field.starts_with("Text_") || field.starts_with("String_")) &&
                           value.is_array() && !value.empty() && value[0].is_string();
        const bool covered = std::any_of(shownLists().begin(), shownLists().end(), [&](auto& s) {
          return endsWith(scene->file, s.file) && field == s.list;
        });
        if (texts && !covered) missing.push_back(scene->file + ": " + field);
      }
    }
    return missing;
  }

 private:
  std::filesystem::path scenesDir_;
  ControllerRegistry registry_;
  SceneLibrary library_;
  Services services_;
  IdleStage stage_;
  std::vector<std::unique_ptr<Scene>> scenes_;
};

TEST(TextFit, EveryListOfTextsALabelShowsIsChecked) {
  GameScenes game;
  const std::vector<std::string> missing = game.uncoveredTextLists();
  EXPECT_TRUE(missing.empty()) << "add to shownLists(): " << missing.front();
}

struct ScreenCase {
  const char* name;
  float scale;  // screen pixels a layout unit
};

void PrintTo(const ScreenCase& c, std::ostream* os) {
  *os << c.name;
}

class EveryText : public ::testing::TestWithParam<ScreenCase> {};

// On the layout's own 1920x1080 screen, where a unit is a pixel, and on smaller ones, where the
// font's sizes round otherwise.
TEST_P(EveryText, StaysInsideItsBox) {
  const float scale = GetParam().scale;
  GameScenes game;
  const std::vector<Shown> texts = game.texts();
  ASSERT_GT(texts.size(), 100u);
  LabelBench bench(static_cast<int>(1600 * scale), static_cast<int>(800 * scale));
  // Labels alike in all that their drawing depends on are drawn once.
  std::set<std::tuple<std::string, float, float, float, float, float, bool, int>> drawn;
  int checked = 0;
  for (const Shown& s : texts) {
    const TextLabel& l = s.label;
    ASSERT_LT(s.node->size.x, 1600) << s.where << ": wider than the bench";
    ASSERT_LT(s.node->size.y, 800) << s.where << ": taller than the bench";
    if (!drawn
             .insert({l.text, l.fontSize, s.node->size.x, s.node->size.y, l.margin.x, l.margin.y,
                      l.bold, static_cast<int>(l.fit)})
             .second)
      continue;
    if (l.text.empty()) continue;
    const auto [ink, box] = bench.draw(*s.node, l, scale);
    ++checked;
    EXPECT_GT(ink.count, 0) << s.where << ": nothing drawn";
    EXPECT_TRUE(box.holds(ink)) << s.where << ": \"" << l.text << "\": " << describe(ink, box);
  }
  EXPECT_GT(checked, 100);
}

INSTANTIATE_TEST_SUITE_P(Screens, EveryText,
                         ::testing::Values(ScreenCase{"LayoutSize", 1},
                                           ScreenCase{"HalfSize", 0.5f},
                                           ScreenCase{"SmallWindow576x324", 0.3f}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Shrinking, wrapping and the margin -------------------------------------------------------

constexpr const char* kLong = "Sunda: Wilujeng sumping = Selamat datang";

struct FitCase {
  const char* name;
  std::string text;
  TextLabel::Fit fit;
  Vec2 size;                 // the node's; the box is all of it
  std::string expectedText;  // with the lines wrapping breaks
  bool smaller;              // drawn below its own font size
};

void PrintTo(const FitCase& c, std::ostream* os) {
  *os << c.name;
}

class FitTest : public ::testing::TestWithParam<FitCase> {};

// The fitted text and size, and the text drawn with them inside its box. At 40 points the long
// line is about 750 units wide.
TEST_P(FitTest, TheTextFitsItsBoxAsTheLabelAsks) {
  const FitCase& c = GetParam();
  TextLabel label;
  label.text = c.text;
  label.fontSize = 40;
  label.bold = true;
  label.fit = c.fit;
  LabelBench bench(1000, 500);
  const FittedText& fitted = bench.cache().fit(label, c.size);
  EXPECT_EQ(fitted.text, c.expectedText);
  if (c.smaller)
    EXPECT_LT(fitted.fontSize, 40);
  else
    EXPECT_EQ(fitted.fontSize, 40);
  Node like("label");
  like.size = c.size;
  const auto [ink, box] = bench.draw(like, label, 1);
  EXPECT_GT(ink.count, 0);
  const ScreenBox bounds{c.size.x > 0 ? box.left : 0, c.size.y > 0 ? box.bottom : 0,
                         c.size.x > 0 ? box.right : 1000, c.size.y > 0 ? box.top : 500};
  EXPECT_TRUE(bounds.holds(ink)) << describe(ink, bounds);
  // Shrunk only as far as it must: it fills the box on the side that bounds it.
  if (c.smaller && c.fit == TextLabel::Fit::Shrink) {
    EXPECT_TRUE(ink.right - ink.left + 1 > 0.9f * (bounds.right - bounds.left) ||
                ink.top - ink.bottom + 1 > 0.7f * (bounds.top - bounds.bottom))
        << describe(ink, bounds);
  }
}

using Fit = TextLabel::Fit;
INSTANTIATE_TEST_SUITE_P(
    Cases, FitTest,
    ::testing::Values(
        FitCase{"FitsAsItIs", "Batik", Fit::Shrink, {300, 80}, "Batik", false},
        FitCase{"TooWideShrinks", kLong, Fit::Shrink, {400, 80}, kLong, true},
        FitCase{
            "TooTallShrinks", "Satu\nDua\nTiga", Fit::Shrink, {300, 80}, "Satu\nDua\nTiga", true},
        FitCase{"WithoutAHeightOnlyItsWidthBounds", kLong, Fit::Shrink, {400, 0}, kLong, true},
        FitCase{"WithoutAWidthOnlyItsHeightBounds", kLong, Fit::Shrink, {0, 80}, kLong, false},
        FitCase{"WrapsAtSpaces",
                kLong,
                Fit::Wrap,
                {520, 200},
                "Sunda: Wilujeng sumping =\nSelamat datang",
                false},
        FitCase{"WrapsIntoAsManyLinesAsItNeeds",
                kLong,
                Fit::Wrap,
                {300, 300},
                "Sunda: Wilujeng\nsumping =\nSelamat datang",
                false},
        FitCase{"WrappingKeepsItsOwnLineFeeds",
                std::string("Bahasa\n") + kLong,
                Fit::Wrap,
                {520, 300},
                std::string("Bahasa\nSunda: Wilujeng sumping =\nSelamat datang"),
                false},
        FitCase{"AWrappedTextThatFitsOnOneLineStaysOne",
                "Batik Jawa",
                Fit::Wrap,
                {300, 80},
                "Batik Jawa",
                false},
        FitCase{"AWordWiderThanTheBoxShrinksOnItsOwnLine",
                "Sakalangkong sekali",
                Fit::Wrap,
                {150, 200},
                "Sakalangkong\nsekali",
                true},
        FitCase{"WrappedLinesTooManyForTheHeightShrink",
                kLong,
                Fit::Wrap,
                {300, 80},
                "Sunda: Wilujeng sumping\n= Selamat datang",
                true}),
    [](const auto& info) { return std::string(info.param.name); });

struct PlaceCase {
  const char* name;
  TextLabel::Align align;
  enum { LeftEdge, Middle, RightEdge } measure;
  float expected;  // screen x on the 1000-pixel bench, the node 600 wide in its middle
};

void PrintTo(const PlaceCase& c, std::ostream* os) {
  *os << c.name;
}

class MarginTest : public ::testing::TestWithParam<PlaceCase> {};

// The margin moves the box's edges in: a text aligned to an edge starts there, and a text too
// wide for the box shrinks to it, not to the node.
TEST_P(MarginTest, TheTextKeepsTheMarginFromTheNodesEdges) {
  const PlaceCase& c = GetParam();
  LabelBench bench(1000, 300);
  Node like("label");
  like.size = {600, 160};
  TextLabel label;
  label.fontSize = 40;
  label.align = c.align;
  label.margin = {50, 20};
  for (const char* text : {"Batik", kLong}) {
    label.text = text;
    const auto [ink, box] = bench.draw(like, label, 1);
    ASSERT_GT(ink.count, 0);
    EXPECT_TRUE(box.holds(ink)) << text << ": " << describe(ink, box);
    EXPECT_FLOAT_EQ(box.left, 250);
    EXPECT_FLOAT_EQ(box.right, 750);
  }
  label.text = "Batik";
  const auto [ink, box] = bench.draw(like, label, 1);
  const float measured = c.measure == PlaceCase::LeftEdge ? ink.left
                         : c.measure == PlaceCase::Middle ? (ink.left + ink.right + 1) / 2.0f
                                                          : ink.right + 1;
  EXPECT_NEAR(measured, c.expected, 6);  // glyphs keep a little room at their sides
}

INSTANTIATE_TEST_SUITE_P(
    Alignments, MarginTest,
    ::testing::Values(PlaceCase{"Left", TextLabel::Align::Left, PlaceCase::LeftEdge, 250},
                      PlaceCase{"Centre", TextLabel::Align::Center, PlaceCase::Middle, 500},
                      PlaceCase{"Right", TextLabel::Align::Right, PlaceCase::RightEdge, 750}),
    [](const auto& info) { return std::string(info.param.name); });

// A list's viewport shows a wrapped label whose top line it reaches, though the label's own text
// is one line that would lie wholly below the viewport: the wrapping's lines count.
TEST(TextFitInAList, AWrappedTextShowsAsFarAsItsLinesReach) {
  LabelBench bench(1000, 500);
  Scene scene(bench.services(), "code:text-fit", 0, "text-fit");
  Node& root = scene.root();
  root.position = {500, 250, 0};
  Node& viewport = root.addChild(std::make_unique<Node>("Jendela"));  // y 350 to 450
  viewport.position = {0, 150, 0};
  viewport.size = {600, 100};
  Node& content = viewport.addChild(std::make_unique<Node>("Isi"));
  content.size = {600, 400};
  viewport.scroll = std::make_unique<ScrollView>(viewport, content);
  Node& n = content.addChild(std::make_unique<Node>("Tulisan"));  // centred at y 310
  n.position = {0, -90, 0};
  n.size = {300, 300};
  n.text = std::make_unique<TextLabel>();
  n.text->text = kLong;
  n.text->fontSize = 40;
  n.text->bold = true;
  n.text->fit = TextLabel::Fit::Wrap;
  n.text->color = {0, 0, 0, 255};
  const Ink ink = bench.draw(scene);
  ASSERT_GT(ink.count, 0) << "the wrapped text's first line";
  EXPECT_GE(ink.bottom, 350);
  EXPECT_LT(ink.top, 390);
}

// ---- The scene file's keys --------------------------------------------------------------------

struct KeyCase {
  const char* name;
  json node;
  std::string fault;  // a part of the one message, or empty for none
  TextLabel::Fit fit = TextLabel::Fit::Shrink;
  Vec2 margin{};
};

void PrintTo(const KeyCase& c, std::ostream* os) {
  *os << c.name;
}

class TextKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(TextKeys, AreReadOrRefused) {
  const KeyCase& c = GetParam();
  Services services;
  AssetLibrary assets(BUDAYA_ASSETS_DIR, BUDAYA_VOICE_DIR);
  const std::map<std::string, const SoundClip*> clips;
  Faults faults("kartu.json");
  NodeBuilder builder(services, assets, clips, faults);
  Node root("root");
  builder.build(json::array({c.node}), root, "nodes");
  const std::vector<std::string> messages = faults.take();
  if (!c.fault.empty()) {
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(c.fault), std::string::npos) << messages[0];
    return;
  }
  ASSERT_TRUE(messages.empty()) << messages[0];
  const TextLabel& label = *root.children().at(0)->text;
  EXPECT_EQ(label.fit, c.fit);
  EXPECT_EQ(label.margin, c.margin);
}

json textNode(json text, json extra = json::object()) {
  json node = {{"name", "Tulisan"}, {"size", {600, 200}}, {"text", std::move(text)}};
  node.update(extra);
  return node;
}

const json kCard = {{"image", {{"picture", "pictures/belajar/bahasa_kartu.svg"}}}};

INSTANTIATE_TEST_SUITE_P(
    Cases, TextKeys,
    ::testing::Values(
        KeyCase{"ShrinkIsTheDefault", textNode({{"text", "Batik"}}), ""},
        KeyCase{"Wrap", textNode({{"text", "Batik"}, {"fit", "wrap"}}), "", TextLabel::Fit::Wrap},
        KeyCase{"Shrink", textNode({{"text", "Batik"}, {"fit", "shrink"}}), ""},
        KeyCase{"UnknownFit", textNode({{"text", "Batik"}, {"fit", "stretch"}}),
                "text.fit: expected \"shrink\" or \"wrap\", found \"stretch\""},
        KeyCase{"Margin",
                textNode({{"text", "Batik"}, {"margin", {30, 10}}}),
                "",
                TextLabel::Fit::Shrink,
                {30, 10}},
        KeyCase{"NegativeMargin", textNode({{"text", "Batik"}, {"margin", {-1, 0}}}),
                "text.margin: expected a margin of 0 or more"},
        KeyCase{"MarginLeavingNoRoom", textNode({{"text", "Batik"}, {"margin", {300, 0}}}),
                "text.margin: expected a margin that leaves room inside the node's size"},
        KeyCase{"OverItsOwnPictureItKeepsItsFontSizeFromTheRim",
                textNode({{"text", "Batik"}, {"size", 60}}, kCard),
                "",
                TextLabel::Fit::Shrink,
                {60, 50}},
        KeyCase{"OverItsOwnPictureAMarginOfItsOwnWins",
                textNode({{"text", "Batik"}, {"size", 60}, {"margin", {20, 0}}}, kCard),
                "",
                TextLabel::Fit::Shrink,
                {20, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace budaya::sdl
