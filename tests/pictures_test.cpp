// The game's own pictures: every SVG under assets/ states its natural size and keeps to what the
// rasteriser draws right, so that a picture never shows stray lines or black blots to a child.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/programs.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> pictures() {
  std::vector<fs::path> all;
  for (const auto& e : fs::recursive_directory_iterator(BUDAYA_SOURCE_DIR "/assets"))
    if (e.is_regular_file() && e.path().extension() == ".svg") all.push_back(e.path());
  return all;
}

TEST(Pictures, StateTheirSizeAndUseOnlyWhatTheRasteriserDrawsRight) {
  const std::vector<fs::path> all = pictures();
  ASSERT_FALSE(all.empty());
  const std::regex root(R"(<svg[^>]*\swidth="[0-9.]+"[^>]*\sheight="[0-9.]+"[^>]*\sviewBox=")");
  // Dashes draw stray lines; text, filters, masks, clips, reuse and style sheets are not drawn.
  const std::regex unsupported(R"(stroke-dasharray|<text|<filter|<mask|<clipPath|<use|<style)");
  // Gradient ends in plain numbers are read as pixels, not as fractions of the shape.
  const std::regex gradientInNumbers(R"(<linearGradient[^>]*\s[xy][12]="[0-9.]+")");
  for (const fs::path& p : all) {
    const std::string svg = budaya::testkit::readFile(p);
    const std::string name = fs::relative(p, BUDAYA_SOURCE_DIR).string();
    EXPECT_TRUE(std::regex_search(svg, root)) << name << ": width, height and viewBox";
    std::smatch m;
    if (std::regex_search(svg, m, unsupported)) ADD_FAILURE() << name << ": uses " << m.str();
    if (std::regex_search(svg, m, gradientInNumbers))
      ADD_FAILURE() << name << ": gradient coordinates in numbers: " << m.str();
  }
}

}  // namespace
