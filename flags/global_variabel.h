#pragma once

#include <cstdint>
#include <span>
#include <variant>

namespace budaya {

// The only state that outlives a scene: process-wide flags that a scene writes just before it
// leaves and the next scene reads when it is created. Nothing of it is ever stored.
struct GlobalVariabel {
  GlobalVariabel() = delete;

  static inline bool BGM = true;                 // background music is on
  static inline std::int32_t BELAJAR = 0;        // topic of the learning scene; nonzero after it
  static inline std::int32_t BERMAIN = 0;        // game of the play mode; nonzero after a game
  static inline bool isTutorialBelajar = true;   // the learning tutorial is still to be shown
  static inline bool isTutorialBermain1 = true;  // game 1's tutorial is still to be shown
  static inline bool isTutorialBermain2 = true;
  static inline bool isTutorialBermain3 = true;

  // Puts every flag back to its launch value, as a new launch of the game starts with.
  static void launch();
};

// Every flag by name, for tools that print them.
struct FlagEntry {
  const char* name;
  std::variant<bool*, std::int32_t*> value;
};
std::span<const FlagEntry> globalFlags();

}  // namespace budaya
