#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/assets.h"
#include "platform/math.h"

namespace budaya {

class Node;
class ImageView;
class TextLabel;
class PushButton;
class SoundPlayer;
class StateAnimator;

// How a controller declares its fields once: each call names a field of the scene file's
// controller section and where its value goes. The scene loader checks every field against the
// file and refuses the scene with one message per fault.
class Binder {
 public:
  // What a referenced node must carry besides itself.
  enum Needs : unsigned { None = 0, Button = 1, Image = 2, Text = 4, Animator = 8, Sound = 16 };

  virtual ~Binder() = default;

  virtual void node(std::string_view field, Node*& out, unsigned needs = None) = 0;
  virtual void nodes(std::string_view field, std::vector<Node*>& out, std::size_t atLeast,
                     unsigned needs = None) = 0;
  virtual void button(std::string_view field, PushButton*& out, unsigned needs = None) = 0;
  virtual void image(std::string_view field, ImageView*& out) = 0;
  virtual void images(std::string_view field, std::vector<ImageView*>& out,
                      std::size_t atLeast) = 0;
  virtual void label(std::string_view field, TextLabel*& out) = 0;
  virtual void labels(std::string_view field, std::vector<TextLabel*>& out,
                      std::size_t atLeast) = 0;
  virtual void sound(std::string_view field, SoundPlayer*& out) = 0;
  // The animator must answer these triggers and hold these states.
  virtual void animator(std::string_view field, StateAnimator*& out,
                        std::initializer_list<std::string_view> triggers = {},
                        std::initializer_list<std::string_view> states = {}) = 0;

  virtual void picture(std::string_view field, const Picture*& out) = 0;
  virtual void pictures(std::string_view field, std::vector<const Picture*>& out,
                        std::size_t atLeast) = 0;
  virtual void clip(std::string_view field, const SoundClip*& out) = 0;
  virtual void clips(std::string_view field, std::vector<const SoundClip*>& out,
                     std::size_t atLeast) = 0;
  virtual void text(std::string_view field, std::string& out) = 0;
  virtual void texts(std::string_view field, std::vector<std::string>& out,
                     std::size_t atLeast) = 0;
  virtual void integer(std::string_view field, int& out) = 0;
  virtual void number(std::string_view field, float& out) = 0;
  virtual void points(std::string_view field, std::vector<Vec2>& out, std::size_t atLeast) = 0;
  // A list of records of yes/no fields, one object per entry ([{"Answer_A": true, ...}, ...]),
  // each naming exactly `keys`: entry i of `out` holds record i's values in the order of `keys`.
  virtual void flagRecords(std::string_view field, std::span<const std::string_view> keys,
                           std::vector<std::vector<bool>>& out, std::size_t atLeast) = 0;
  // The same, read into records whose bool members the scene file names by `flags`.
  template <typename Record>
  struct RecordFlag {
    std::string_view key;
    bool Record::*member;
  };
  template <typename Record>
  void records(std::string_view field, std::vector<Record>& out, std::size_t atLeast,
               std::initializer_list<RecordFlag<Record>> flags) {
    std::vector<std::string_view> keys;
    for (const RecordFlag<Record>& f : flags) keys.push_back(f.key);
    std::vector<std::vector<bool>> values;
    flagRecords(field, keys, values, atLeast);
    out.assign(values.size(), Record{});
    for (std::size_t i = 0; i < values.size(); ++i) {
      std::size_t k = 0;
      for (const RecordFlag<Record>& f : flags) out[i].*f.member = values[i][k++];
    }
  }
  // Lists that describe the same items entry by entry must be equally long.
  virtual void sameLength(std::initializer_list<std::string_view> fields) = 0;

  // A fault of the scene data that the controller finds in what it was given (a count beyond a
  // list, a player without its clip): `message` says what was expected.
  virtual void fault(std::string_view field, const std::string& message) = 0;

  // The public actions that the scene's buttons and drag targets may invoke.
  virtual void action(std::string_view name, std::function<void()> act) = 0;
  virtual void action(std::string_view name, std::function<void(int)> act) = 0;

  // Controller state that tools may read (budaya-sim's probes).
  using Value =
      std::variant<const std::string*, const int*, const float*, const double*, const bool*>;
  virtual void state(std::string_view name, Value value) = 0;
};

}  // namespace budaya
