#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace budaya {
class Scene;
}

namespace budaya::sim {

struct Options;

// "WxH" in whole pixels, each from 16 to 8192, or nothing.
std::optional<std::pair<int, int>> screenSize(const std::string& text);

// Draws frames of a session off screen with the SDL renderer and saves them as PNG files.
class ShotTaker {
 public:
  ShotTaker(std::filesystem::path folder, const Options& options);
  ~ShotTaker();
  // Writes FOLDER/NAME.png of the scene as it stands.
  void take(const std::string& name, const Scene& scene);

 private:
  struct Target;
  std::filesystem::path folder_;
  std::unique_ptr<Target> target_;
};

}  // namespace budaya::sim
