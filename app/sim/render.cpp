/*
 * Draws a scene off screen and saves the pixels as a PNG in one folder. The constructor makes the
 * folder and then the screen and renderer, which are kept for all later shots. The failures tested
 * for here are thrown as std::runtime_error with the file or folder in the message.
 */
#include "app/sim/render.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "app/sim/session.h"
#include "platform/sdl/node_renderer.h"
#include "platform/sdl/offscreen.h"
#include "platform/sdl/sdl_error.h"
#include "scene/asset_folders.h"

namespace budaya::sim {

namespace {

// Opens FILE for a new picture without following a link at its place: a link planted in the
// render folder would otherwise have the shot overwrite whatever it points to.
SDL_RWops* createShotFile(const std::filesystem::path& file) {
  const int fd =
      open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd < 0) {
    // Building the message below may allocate and change errno, so it is saved first.
    const int error = errno;
    throw std::runtime_error("cannot write the shot " + file.string() + ": " +
                             (error == ELOOP ? std::string("it is a symbolic link")
                                             : std::string(std::strerror(error))));
  }
  std::FILE* stream = fdopen(fd, "wb");
  if (!stream) {
    // Each step hands the file on: until fdopen succeeds the descriptor must be closed by itself,
    // after that fclose closes both, and with SDL_TRUE the SDL_RWops closes the stream.
    close(fd);
    throw std::runtime_error("cannot write the shot " + file.string());
  }
  SDL_RWops* rw = SDL_RWFromFP(stream, SDL_TRUE);
  if (!rw) {
    std::fclose(stream);
    throw std::runtime_error(sdl::sdlError("writing the shot " + file.string()));
  }
  return rw;
}

}  // namespace

// The screen must stay declared before the renderer, which is built from it and has to be
// destroyed first.
struct ShotTaker::Target {
  Target(int w, int h, const std::filesystem::path& assets)
      : screen(w, h), renderer(screen.renderer(), assets, BUDAYA_FONT_DIR) {}
  sdl::OffscreenScreen screen;
  sdl::NodeRenderer renderer;
};

ShotTaker::ShotTaker(std::filesystem::path folder, const Options& options)
    : folder_(std::move(folder)) {
  std::error_code ec;
  // A folder that already exists is no error here.
  std::filesystem::create_directories(folder_, ec);
  if (ec)
    throw std::runtime_error("cannot make the folder " + folder_.string() + ": " + ec.message());
  target_ = std::make_unique<Target>(static_cast<int>(options.screenWidth),
                                     static_cast<int>(options.screenHeight),
                                     assetsFolderOf(options.scenes));
}

// Defined here because the unique_ptr can only delete Target where the type is complete.
ShotTaker::~ShotTaker() = default;

void ShotTaker::take(const std::string& name, const Scene& scene) {
  target_->renderer.draw(scene);
  target_->screen.present();
  const sdl::SurfacePtr pixels = target_->screen.readPixels();
  const std::filesystem::path file = folder_ / (name + ".png");
  // IMG_SavePNG_RW closes the file whether or not the picture could be written.
  if (IMG_SavePNG_RW(pixels.get(), createShotFile(file), 1) != 0)
    throw std::runtime_error(sdl::sdlError("saving " + file.string()));
}

}  // namespace budaya::sim
