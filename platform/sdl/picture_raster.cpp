#include "platform/sdl/picture_raster.h"

#include <SDL_image.h>

#include <algorithm>
#include <utility>

namespace budaya::sdl {

namespace {
using FilePtr = std::unique_ptr<SDL_RWops, Deleter<SDL_RWclose>>;

// Multiplies every pixel's colour by the tint, as the renderer's colour mod would.
void applyTint(SDL_Surface& argb, Color tint) {
  for (int y = 0; y < argb.h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(argb.pixels) +
                                          static_cast<std::ptrdiff_t>(y) * argb.pitch);
    for (int x = 0; x < argb.w; ++x) {
      const Uint32 p = row[x];
      const Uint32 r = ((p >> 16 & 0xff) * tint.r + 127) / 255;
      const Uint32 g = ((p >> 8 & 0xff) * tint.g + 127) / 255;
      const Uint32 b = ((p & 0xff) * tint.b + 127) / 255;
      row[x] = (p & 0xff000000) | r << 16 | g << 8 | b;
    }
  }
}

bool plain(Color tint) {
  return tint.r == 255 && tint.g == 255 && tint.b == 255;
}
}  // namespace

Raster rasterise(const std::string& bytes, int width, int height, Color tint) {
  Raster raster;
  if (FilePtr in{SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()))}) {
    raster.surface.reset(width > 0 ? IMG_LoadSizedSVG_RW(in.get(), width, height)
                                   : IMG_Load_RW(in.get(), 0));
  }
  SurfacePtr& surface = raster.surface;
  // One pixel layout for the work below: tinting and looking for the part that shows.
  if (surface && surface->format->format != SDL_PIXELFORMAT_ARGB8888)
    surface.reset(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  if (!surface) return raster;
  if (!plain(tint)) applyTint(*surface, tint);
  raster.ink = inkOf(surface.get());
  if (raster.ink.opaque)
    if (SurfacePtr solid{SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_RGB888, 0)})
      surface = std::move(solid);
  return raster;
}

RasterWorker::RasterWorker() : thread_([this] { run(); }) {}

RasterWorker::~RasterWorker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  thread_.join();
}

void RasterWorker::submit(Job job) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(job));
  }
  wake_.notify_one();
}

std::vector<RasterWorker::Done> RasterWorker::finished() {
  std::lock_guard lock(mutex_);
  return std::exchange(done_, {});
}

void RasterWorker::cancel() {
  std::lock_guard lock(mutex_);
  queue_.clear();
  done_.clear();
  ++generation_;
}

void RasterWorker::waitIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void RasterWorker::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (stopping_) return;
    // Largest first: a small picture costs little should the frame loop need it before then.
    const auto largest =
        std::max_element(queue_.begin(), queue_.end(), [](const Job& a, const Job& b) {
          return std::int64_t{a.width} * a.height < std::int64_t{b.width} * b.height;
        });
    Job job = std::move(*largest);
    queue_.erase(largest);
    const std::uint64_t generation = generation_;
    busy_ = true;
    lock.unlock();
    Raster raster = rasterise(*job.bytes, job.width, job.height, job.tint);
    lock.lock();
    busy_ = false;
    if (generation == generation_ && !stopping_) done_.push_back({job.id, std::move(raster)});
    if (queue_.empty()) idle_.notify_all();
  }
}

}  // namespace budaya::sdl
