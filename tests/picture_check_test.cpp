// The load check judges a picture file as the renderer will read it, so that a damaged or hostile
// picture is refused when the scenes load and never hangs or fails the first time it is shown.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "scene/picture_check.h"
#include "tests/support/programs.h"
#include "tests/support/scene_faults.h"

namespace budaya {
namespace {

namespace fs = std::filesystem;
using testkit::readFile;
using Size = std::pair<float, float>;

const std::string kLayar = BUDAYA_SOURCE_DIR "/assets/pictures/menu/layar.png";

std::string be32(std::uint32_t v) {
  return {char(v >> 24), char(v >> 16 & 0xff), char(v >> 8 & 0xff), char(v & 0xff)};
}

// CRC-32 bit by bit, as the PNG format defines it.
std::uint32_t crc(const std::string& bytes) {
  std::uint32_t c = 0xffffffffu;
  for (unsigned char b : bytes) {
    c ^= b;
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1)));
  }
  return ~c;
}

std::string chunk(const std::string& type, const std::string& data) {
  return be32(std::uint32_t(data.size())) + type + data + be32(crc(type + data));
}

std::string ihdr(std::uint32_t w, std::uint32_t h, char depth = 8, char colour = 6) {
  return chunk("IHDR", be32(w) + be32(h) + std::string{depth, colour, 0, 0, 0});
}

const std::string kSignature("\x89PNG\r\n\x1a\n", 8);
// Any bytes do for the image data: the check reads no pixels.
const std::string kIdat = chunk("IDAT", "pixels");
const std::string kIend = chunk("IEND", "");

std::string png(std::uint32_t w, std::uint32_t h) {
  return kSignature + ihdr(w, h) + kIdat + kIend;
}

std::string svg(const std::string& attributes, const std::string& tail = "</svg>\n") {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" " + attributes + "><rect/>" + tail;
}

struct Case {
  const char* what;
  std::string name, bytes;
  std::optional<Size> size;
  std::string problem = {};  // part of the message when refused
};

TEST(PictureCheck, JudgesFormatWholenessAndSize) {
  const std::string layar = readFile(kLayar);
  std::string flipped = layar;
  flipped[flipped.find("IDAT") + 6] ^= 0x10;  // inside the image data
  const Case cases[] = {
      {"the game's dimming layer", "layar.png", layar, Size{16, 9}},
      {"a built PNG", "a.png", png(640, 480), Size{640, 480}},
      {"a name in capitals", "A.PNG", png(2, 3), Size{2, 3}},
      {"cut to 121 of its bytes", "layar.png", layar.substr(0, 121), {}, "is a PNG cut short"},
      {"cut before its size", "layar.png", layar.substr(0, 20), {}, "is a PNG cut short"},
      {"cut just before its end",
       "layar.png",
       layar.substr(0, layar.size() - 1),
       {},
       "is a PNG cut short"},
      {"a changed byte", "layar.png", flipped, {}, "the CRC of its IDAT chunk does not match"},
      {"bytes after IEND", "layar.png", layar + "x", {}, "bytes follow its IEND"},
      {"only its header, 100000 square",
       "b.png",
       kSignature + ihdr(100000, 100000),
       {},
       "100000 x 100000 in size, more than the 8192"},
      {"only its header, small", "b.png", kSignature + ihdr(64, 64), {}, "cut short"},
      {"the largest side", "b.png", png(8192, 1), Size{8192, 1}},
      {"one pixel more", "b.png", png(8193, 1), {}, "more than the 8192"},
      {"no size", "b.png", png(0, 5), {}, "a PNG without a usable size"},
      {"a bit depth libpng refuses",
       "b.png",
       kSignature + ihdr(4, 4, 3) + kIdat + kIend,
       {},
       "a format it cannot be decoded in"},
      {"a palette picture without its palette",
       "b.png",
       kSignature + ihdr(4, 4, 8, 3) + kIdat + kIend,
       {},
       "before its palette"},
      {"with its palette", "b.png",
       kSignature + ihdr(4, 4, 8, 3) + chunk("PLTE", "abc") + kIdat + kIend, Size{4, 4}},
      {"an ancillary chunk the decoder skips", "b.png",
       kSignature + ihdr(4, 4) + chunk("tEXt", "a\0b") + kIdat + kIend, Size{4, 4}},
      {"an unknown critical chunk",
       "b.png",
       kSignature + ihdr(4, 4) + chunk("ABCD", "") + kIdat + kIend,
       {},
       "unknown critical"},
      {"no image data", "b.png", kSignature + ihdr(4, 4) + kIend, {}, "no image data"},
      {"IHDR not first",
       "b.png",
       kSignature + kIdat + ihdr(4, 4) + kIend,
       {},
       "a PNG without a usable size"},
      {"a second IHDR",
       "b.png",
       kSignature + ihdr(4, 4) + ihdr(4, 4) + kIdat + kIend,
       {},
       "IHDR must be"},
      {"a chunk length past the end",
       "b.png",
       kSignature + ihdr(4, 4) + be32(0x7ffffff0) + "IDATcrc!",
       {},
       "runs past the end"},
      {"PNG bytes named .svg", "tombol.svg", layar, {}, "holds a PNG but is named .svg"},
      {"SVG text named .png",
       "tombol.png",
       svg(R"(width="4" height="4")"),
       {},
       "holds an SVG but is named .png"},
      {"neither kind", "tombol.gif", png(4, 4), {}, "named neither .svg nor .png"},
      {"an SVG", "t.svg", svg(R"(width="200" height="120")"), Size{200, 120}},
      {"an SVG sized by its viewBox, a comment after it", "t.svg",
       svg(R"(viewBox="0 0 30 20")", "</svg>\n<!-- akhir -->\n"), Size{30, 20}},
      {"an SVG 3.4e19 wide in digits",
       "t.svg",
       svg(R"(width="34000000000000000000" height="10")"),
       {},
       "more than the 8192"},
      {"an SVG 3.4e19 wide with an exponent",
       "t.svg",
       svg(R"(width="3.4e19" height="10")"),
       {},
       "more than the 8192"},
      {"an SVG whose viewBox is too large",
       "t.svg",
       svg(R"(viewBox="0 0 9000 10")"),
       {},
       "more than the 8192"},
      {"an SVG wider than any float",
       "t.svg",
       svg("width=\"1" + std::string(45, '0') + "\" height=\"10\""),
       {},
       "not a usable size"},
      {"an SVG cut short",
       "t.svg",
       svg(R"(width="4" height="4")").substr(0, 60),
       {},
       "does not end with its </svg>"},
      {"an SVG with a NUL byte",
       "t.svg",
       svg(R"(width="4" height="4")", "</svg>") + '\0',
       {},
       "NUL"},
      {"text named .svg", "t.svg", "bukan gambar", {}, "neither an SVG with a size nor a PNG"},
      // The SVG reader ends the tag at its first '>': what follows a quoted '>' is not read.
      {"an SVG whose tag ends inside a quoted value",
       "t.svg",
       R"(<svg m=">"viewBox="0 0 4 4"</svg>)",
       {},
       "<svg> tag is not a row"},
      {"an SVG whose tag never closes before its end tag",
       "t.svg",
       R"(<svg height="6"viewBox=""width="4"</svg>)",
       {},
       "<svg> tag is not a row"},
      {"an SVG whose attributes run together",
       "t.svg",
       svg(R"(width="4"height="4")"),
       {},
       "<svg> tag is not a row"},
      {"an SVG holding a second <svg>",
       "t.svg",
       svg(R"(width="4" height="4")", R"(<svg viewBox="0."/></svg>)"),
       {},
       "a second <svg>"},
      {"an SVG naming its viewBox twice",
       "t.svg",
       svg(R"(viewBox="0 0 4" viewBox="0 0 4 4")"),
       {},
       "<svg> tag is not a row"},
      {"an SVG of a negative height",
       "t.svg",
       svg(R"(width="16" height="-9" viewBox="0 0 16 9")"),
       {},
       "not a usable size"},
      {"an SVG sized in a unit the reader does not know",
       "t.svg",
       svg(R"(width="16" height="9'" viewBox="0 0 16 9")"),
       {},
       "not a usable size"},
      {"an SVG sized in centimetres, by its viewBox", "t.svg",
       svg(R"(width="4cm" height="2cm" viewBox="0 0 40 20")"), Size{40, 20}},
      {"an SVG whose viewBox numbers run together",
       "t.svg",
       svg(R"(viewBox="0 0 1+6 9")"),
       {},
       "neither an SVG with a size"},
      {"an SVG holding an element whose name starts with svg", "t.svg",
       svg(R"(width="4" height="4")", "<svgx/></svg>"), Size{4, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string problem = "left over";
    EXPECT_EQ(checkPicture(c.bytes, c.name, problem), c.size);
    if (c.size) {
      EXPECT_EQ(problem, "");
    } else {
      EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
  }
}

// Whatever the point a PNG is cut at, it is refused: the decoder hangs on some of them.
TEST(PictureCheck, APngCutAnywhereIsRefused) {
  const std::string layar = readFile(kLayar);
  for (std::size_t n = 0; n < layar.size(); ++n) {
    std::string problem;
    EXPECT_FALSE(checkPicture(layar.substr(0, n), "layar.png", problem)) << n << " bytes";
    EXPECT_FALSE(problem.empty()) << n << " bytes";
  }
}

TEST(PictureCheck, EveryPictureOfTheGameAndItsTestsPasses) {
  std::size_t seen = 0;
  for (const char* folder : {"/assets", "/tests/fixtures"})
    for (const auto& e : fs::recursive_directory_iterator(BUDAYA_SOURCE_DIR + std::string(folder)))
      // rusak.png is the drawing tests' picture that cannot be read.
      if (e.is_regular_file() && e.path().filename() != "rusak.png" &&
          (e.path().extension() == ".svg" || e.path().extension() == ".png")) {
        ++seen;
        std::string problem;
        EXPECT_TRUE(checkPicture(readFile(e.path()), e.path().string(), problem))
            << e.path() << ": " << problem;
      }
  EXPECT_GT(seen, 100u);
}

// The game refuses its own scenes when a picture of them is damaged: one message naming the file
// and the fault, exit 3, before it shows anything.
TEST(PictureCheck, TheGameRefusesToStartWithADamagedPicture) {
  const struct {
    const char* what;
    const char* file;
    std::string bytes;
    const char* problem;
  } cases[] = {
      {"the dimming layer cut short", "menu/layar.png", readFile(kLayar).substr(0, 121),
       "is a PNG cut short"},
      {"a PNG in place of an SVG", "menu/latar.svg", readFile(kLayar),
       "holds a PNG but is named .svg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testkit::TempDir dir;
    const fs::path scenes = testkit::copyGameAssets(dir.path());
    const fs::path picture = scenes.parent_path() / "pictures" / c.file;
    ASSERT_TRUE(fs::exists(picture));
    testkit::writeFile(picture, c.bytes);
    std::vector<std::string> env = testkit::currentEnvironment();
    env.push_back("SDL_VIDEODRIVER=offscreen");
    env.push_back("SDL_AUDIODRIVER=dummy");
    // A game that loads it anyway stops after a frame instead of running on.
    const testkit::Outcome r =
        testkit::runProgram({BUDAYA_GAME, "--scenes", scenes.string(), "--frames", "1"}, {}, &env);
    EXPECT_EQ(r.status, 3) << r.err;
    const std::string line = std::string("picture \"pictures/") + c.file + "\" " + c.problem;
    EXPECT_NE(r.err.find(line), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace budaya
