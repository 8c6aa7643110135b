#pragma once

namespace budaya {

class Scene;

// Draws a scene's node tree: parents before children, later siblings over earlier ones.
class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual void draw(const Scene& scene) = 0;
};

}  // namespace budaya
