#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace budaya {
class Scene;
}

namespace budaya::sim {

struct Options;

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
