// The text cache: fonts read once, and a label that swells or shrinks drawn again only now and
// then, from textures close enough in size to look the same.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/sdl/offscreen.h"
#include "platform/sdl/text_cache.h"

namespace budaya::sdl {
namespace {

namespace fs = std::filesystem;

TextLabel brownLabel(const char* text) {
  TextLabel label;
  label.text = text;
  label.fontSize = 40;
  label.color = {0x4a, 0x2c, 0x1a, 0xff};
  return label;
}

// A copy of the game's fonts in a folder of the test's own, to take away under the cache.
struct FontCopy {
  FontCopy() {
    fs::create_directories(dir);
    for (const auto& file : fs::directory_iterator(BUDAYA_FONT_DIR))
      fs::copy_file(file.path(), dir / file.path().filename(),
                    fs::copy_options::overwrite_existing);
  }
  ~FontCopy() { fs::remove_all(dir); }
  fs::path dir = fs::temp_directory_path() / ("budaya-fonts-" + std::to_string(::getpid()));
};

// A face is read from its file once: once the files are gone, texts at sizes never drawn before
// still come out, bold or not.
TEST(TextCache, ReadsEachFontFileOnce) {
  OffscreenScreen screen(320, 240);
  FontCopy fonts;
  TextCache cache(screen.renderer(), fonts.dir);
  TextLabel plain = brownLabel("Ayo"), bold = brownLabel("Ayo");
  bold.bold = true;
  ASSERT_NE(cache.text(plain, plain.text, 20).texture, nullptr);
  ASSERT_NE(cache.text(bold, bold.text, 20).texture, nullptr);
  fs::remove_all(fonts.dir);
  for (float size : {31.0f, 57.0f, 113.0f}) {
    EXPECT_NE(cache.text(plain, "Bermain", size).texture, nullptr) << size;
    EXPECT_NE(cache.text(bold, "Belajar", size).texture, nullptr) << size;
    cache.releaseIdle();
  }
}

// A pop-up's label swelling from nothing to its size and shrinking away again, a frame at a
// time: drawn at few sizes, each frame from a texture neither much smaller (blurred) nor more than
// four times larger than it shows; and once it holds still, at exactly its size.
TEST(TextCache, ASwellingLabelIsDrawnAtFewSizes) {
  OffscreenScreen screen(320, 240);
  TextCache cache(screen.renderer(), BUDAYA_FONT_DIR);
  const TextLabel label = brownLabel("Berhasil");
  const auto show = [&](float size) {
    const TextImage image = cache.text(label, label.text, size);
    cache.releaseIdle();
    EXPECT_NE(image.texture, nullptr) << size;
    EXPECT_GE(image.pixelSize, 0.75f * size) << "at " << size;
    EXPECT_LE(image.pixelSize, 4 * size + 1) << "at " << size;
    return image;
  };
  constexpr int kFrames = 30;  // half a second
  for (int i = 1; i <= kFrames; ++i) show(120.0f * i / kFrames);
  const std::uint64_t swelling = cache.rasterisations();
  EXPECT_LE(swelling, 7u) << "drawn again about once an octave";
  TextImage last{};
  for (int i = 0; i < 10; ++i) last = show(120);
  EXPECT_EQ(last.pixelSize, 120) << "at rest, at its own size";
  const std::uint64_t settled = cache.rasterisations();
  for (int i = kFrames; i >= 1; --i) show(120.0f * i / kFrames);
  EXPECT_LE(cache.rasterisations() - settled, 3u) << "shrinking away";
}

}  // namespace
}  // namespace budaya::sdl
