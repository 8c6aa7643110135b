// The load-time check of a picture file, on a file made from the input: its first line is the
// file's name under pictures/ (what decides whether it is taken for an SVG or a PNG), the rest
// its bytes. The check may refuse the picture with a message; a picture it lets through must be
// one the renderer can draw: SDL_image reads it (a PNG at the size the check gave), and that
// ends. A crash, a hang, a sanitizer report, or a picture passed that SDL_image cannot read is a
// fault.
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

#include <SDL.h>
#include <SDL_image.h>

#include "fuzz/file_bundle.h"
#include "platform/sdl/sdl_handles.h"
#include "scene/asset_library.h"
#include "scene/picture_check.h"

namespace fs = std::filesystem;

namespace {

// Larger pictures are judged but not decoded again here: each would cost the fuzzer seconds.
constexpr float kLargestDecoded = 1024;

using RWopsPtr = std::unique_ptr<SDL_RWops, budaya::sdl::Deleter<SDL_RWclose>>;

[[noreturn]] void fault(const std::string& what, const std::string& name) {
  std::cerr << "picture \"" << name << "\": " << what << '\n';
  std::abort();
}

// The renderer tells an SVG by its name's extension in any case, as the check does.
bool namedSvg(std::string_view name) {
  if (name.size() < 4) return false;
  std::string ext(name.substr(name.size() - 4));
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".svg";
}

// Reads the picture as the renderer does (see platform/sdl/picture_cache.cpp): an SVG drawn at a
// size, a PNG at its own.
void drawAsTheRendererWould(const fs::path& file, const std::string& name, float w, float h) {
  static const int pngReady = IMG_Init(IMG_INIT_PNG);
  (void)pngReady;
  RWopsPtr in{SDL_RWFromFile(file.c_str(), "rb")};
  if (!in) fault("cannot be opened again", name);
  const bool svg = namedSvg(name);
  budaya::sdl::SurfacePtr surface{
      svg ? IMG_LoadSizedSVG_RW(in.get(), int(std::ceil(w)), int(std::ceil(h)))
          : IMG_Load_RW(in.get(), 0)};
  if (!surface)
    fault(std::string("passes the check, yet SDL_image cannot read it: ") + IMG_GetError(), name);
  if (!svg && (surface->w != int(w) || surface->h != int(h)))
    fault("passes the check at " + std::to_string(w) + "x" + std::to_string(h) +
              ", yet SDL_image reads it at " + std::to_string(surface->w) + "x" +
              std::to_string(surface->h),
          name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static budaya::fuzz::ScratchFolder scratch("picture");
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t lineEnd = std::min(input.find('\n'), input.size());
  const std::string name = "pictures/" + std::string(input.substr(0, lineEnd));
  const std::string_view bytes = lineEnd < input.size() ? input.substr(lineEnd + 1) : "";
  if (!budaya::fuzz::plainPath(name)) return 0;

  // The size the first bytes state, however broken the rest: a number, or nothing.
  std::string problem;
  if (const auto stated = budaya::statedPictureSize(bytes.substr(0, 8192), problem))
    if (!std::isfinite(stated->first) || !std::isfinite(stated->second))
      fault("states a size no number holds, unnoticed", name);

  // The check on the bytes, then the same check as the scene loader makes it on the file.
  problem.clear();
  const auto checked = budaya::checkPicture(bytes, name, problem);
  if (!checked && problem.empty()) fault("refused without a message", name);
  if (checked && !(checked->first > 0 && checked->first <= budaya::kMaxPictureSide &&
                   checked->second > 0 && checked->second <= budaya::kMaxPictureSide))
    fault("passes at a size out of bounds", name);

  const fs::path& root = scratch.fresh();
  budaya::fuzz::writeBundle(root, {{name, std::string(bytes), ""}});
  budaya::AssetLibrary assets(root, root / "voice");
  std::string error;
  const budaya::Picture* picture = assets.picture(name, error);
  if (!picture != !checked) fault("is judged one way in memory and another as a file", name);
  if (!picture) {
    if (error.empty()) fault("refused by the loader without a message", name);
    return 0;
  }
  if (picture->width != checked->first || picture->height != checked->second)
    fault("has one size in memory and another as a file", name);
  if (picture->width <= kLargestDecoded && picture->height <= kLargestDecoded)
    drawAsTheRendererWould(root / name, name, picture->width, picture->height);
  return 0;
}
