#include "app/sim/render.h"

#include <charconv>
#include <stdexcept>

#include "app/sim/session.h"
#include "platform/sdl/node_renderer.h"
#include "platform/sdl/offscreen.h"

namespace budaya::sim {

std::optional<std::pair<int, int>> screenSize(const std::string& text) {
  const auto x = text.find('x');
  if (x == std::string::npos) return std::nullopt;
  auto whole = [](const char* from, const char* to) -> std::optional<int> {
    int v = 0;
    auto [stop, error] = std::from_chars(from, to, v);
    if (error != std::errc() || stop != to || v < 16 || v > 8192) return std::nullopt;
    return v;
  };
  auto w = whole(text.data(), text.data() + x);
  auto h = whole(text.data() + x + 1, text.data() + text.size());
  if (!w || !h) return std::nullopt;
  return std::pair{*w, *h};
}

struct ShotTaker::Target {
  Target(int w, int h, const std::filesystem::path& assets)
      : screen(w, h), renderer(screen.renderer(), assets, BUDAYA_FONT_DIR) {}
  sdl::OffscreenScreen screen;
  sdl::NodeRenderer renderer;
};

ShotTaker::ShotTaker(std::filesystem::path folder, const Options& options)
    : folder_(std::move(folder)) {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  if (ec)
    throw std::runtime_error("cannot make the folder " + folder_.string() + ": " + ec.message());
  // The assets folder is the parent of the scenes folder, as the scene loader has it
  // ("assets/scenes/" and "assets/scenes" alike).
  std::filesystem::path scenes = std::filesystem::absolute(options.scenes, ec).lexically_normal();
  if (!scenes.has_filename()) scenes = scenes.parent_path();
  target_ = std::make_unique<Target>(static_cast<int>(options.screenWidth),
                                     static_cast<int>(options.screenHeight), scenes.parent_path());
}

ShotTaker::~ShotTaker() = default;

void ShotTaker::take(const std::string& name, const Scene& scene) {
  target_->renderer.draw(scene);
  target_->screen.present();
  target_->screen.savePng(folder_ / (name + ".png"));
}

}  // namespace budaya::sim
