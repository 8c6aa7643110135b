#pragma once

#include <array>
#include <string_view>

namespace budaya::scenes {

// Scenes are numbered by their place in assets/scenes/scenes.json; the story is loaded by name.
constexpr int MainMenu = 0;
constexpr int Belajar = 1;
// The scene of game number 1 to 3.
constexpr int game(int bermain) {
  return bermain + 1;
}
constexpr std::string_view Story = "Story";

// The controller of each numbered scene, in the order of the scene list.
constexpr std::array<std::string_view, 5> controllers{"MainMenu", "Belajar", "Bermain_1",
                                                      "Bermain_2", "Bermain_3"};
constexpr std::string_view storyController = "StoryController";

}  // namespace budaya::scenes
