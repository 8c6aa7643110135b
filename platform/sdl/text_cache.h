#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/node.h"
#include "platform/sdl/sdl_handles.h"
#include "platform/sdl/settle_counter.h"

namespace budaya::sdl {

// A label's text drawn into a texture by SDL_ttf.
struct TextImage {
  SDL_Texture* texture = nullptr;  // null: nothing to draw
  int width = 0, height = 0;       // texture pixels
  int pixelSize = 0;               // the font size it was drawn at
  SDL_Rect ink{0, 0, 0, 0};        // the part of it that shows: the rest is transparent
};

// What a label shows in its box: its text, with the line feeds its wrapping adds, at the font size
// (in its node's units) at which it fits.
struct FittedText {
  std::string text;
  float fontSize = 0;
};

// Textures of a scene's texts, drawn at the size they cover on screen so that they are crisp at
// any resolution. While that size keeps changing it is drawn from a texture it has near that
// size, else rounded up to a step of a fine geometric ladder, so a label that grows smoothly is
// drawn again only now and then; once it has held still for a few frames, the text is drawn at
// exactly that size. Each face's file is read once, and opened from memory once per size.
class TextCache {
 public:
  TextCache(SDL_Renderer* renderer, std::filesystem::path fonts);

  // `shown` in the label's face, colour and alignment, at about `pixelSize` screen pixels per
  // font unit size.
  TextImage text(const TextLabel& label, const std::string& shown, float pixelSize);

  // The label's text fitted into a box of `box` units of its node (an axis of 0 or less bounds
  // nothing), as its fit asks: measured with the font at one pixel a unit, the size the layout
  // is drawn at on a 1920x1080 screen. Kept until clear().
  const FittedText& fit(const TextLabel& label, Vec2 box);

  // Frees texts that were not drawn for a while (a counting label leaves many behind).
  void releaseIdle();
  // Frees every text; the fonts stay open.
  void clear();

  std::size_t texturesHeld() const;
  std::size_t textureBytes() const;  // at four bytes a pixel
  std::uint64_t rasterisations() const { return rasterisations_; }

 private:
  struct Entry {
    TexturePtr texture;
    int width = 0, height = 0, pixelSize = 0;
    SDL_Rect ink{0, 0, 0, 0};
    std::uint64_t lastUse = 0;
  };
  // text, pixel size, bold, colour as 0xRRGGBB, alignment
  using Key = std::tuple<std::string, int, bool, std::uint32_t, int>;
  using Texts = std::map<Key, Entry>;

  // text, font size, bold, fit, box width and height
  using FitKey = std::tuple<std::string, float, bool, int, float, float>;

  TTF_Font* font(bool bold, int pixelSize);
  Texts::iterator nearbyText(const Key& key);
  Entry render(const TextLabel& label, const std::string& shown, int pixelSize);
  FittedText fitted(const TextLabel& label, Vec2 box);

  SDL_Renderer* renderer_;
  std::filesystem::path fonts_;
  std::map<bool, std::vector<char>> fontFiles_;    // each face's file, read once (bold or not)
  std::map<std::pair<bool, int>, FontPtr> faces_;  // null: the face could not be opened
  Texts texts_;
  std::map<FitKey, FittedText> fits_;
  SettleCounter<Key> settle_;
  std::set<Key> seen_;  // the texts drawn so far, whatever their size (as size 0)
  std::uint64_t frame_ = 1;
  std::uint64_t rasterisations_ = 0;
};

}  // namespace budaya::sdl
