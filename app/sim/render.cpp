/*
 * Draws all the shots of a session on one off-screen target, made once at the session's screen
 * size. take() draws the scene, presents it and then saves it, in that order.
 */
#include "app/sim/render.h"

#include <stdexcept>

#include "app/sim/session.h"
#include "platform/sdl/node_renderer.h"
#include "platform/sdl/offscreen.h"
#include "scene/asset_folders.h"

namespace budaya::sim {

struct ShotTaker::Target {
  Target(int w, int h, const std::filesystem::path& assets)
      : screen(w, h), renderer(screen.renderer(), assets, BUDAYA_FONT_DIR) {}
  // Declared before `renderer`, which is built on this screen's SDL renderer and has to be
  // destroyed first.
  sdl::OffscreenScreen screen;
  sdl::NodeRenderer renderer;
};

ShotTaker::ShotTaker(std::filesystem::path folder, const Options& options)
    : folder_(std::move(folder)) {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  if (ec)
    throw std::runtime_error("cannot make the folder " + folder_.string() + ": " + ec.message());
  target_ = std::make_unique<Target>(static_cast<int>(options.screenWidth),
                                     static_cast<int>(options.screenHeight),
                                     assetsFolderOf(options.scenes));
}

// Defaulted here because unique_ptr needs the complete Target to delete it.
ShotTaker::~ShotTaker() = default;

void ShotTaker::take(const std::string& name, const Scene& scene) {
  target_->renderer.draw(scene);
  target_->screen.present();
  target_->screen.savePng(folder_ / (name + ".png"));
}

}  // namespace budaya::sim
