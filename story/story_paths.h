#pragma once

#include <array>
#include <optional>

namespace budaya::story {

// Where the story stands (StoryController::storyState).
constexpr int kOpening = 0;    // panel 1 shows, Next is not offered yet
constexpr int kLastPanel = 3;  // panel 3 done: Next leaves, Replay is offered
constexpr int kReplaying = 4;  // back to panel 1; the opening follows

// The strip's local x that centres each panel; the panels lie 920 units apart.
constexpr std::array<float, 3> kPanelX{-460, -1380, -2300};

constexpr float kSlideSeconds = 0.5f;  // the strip moving to another panel
constexpr float kGrowSeconds = 0.5f;   // a button coming into view, or leaving it
constexpr float kReadingSeconds = 5;   // a settled panel shows before its buttons come
constexpr float kReplayDelay = 0.6f;   // from the Replay tap to the new opening

// One way through PlayStory, chosen by the storyState it finds when it begins: wait for the
// panel to settle, wait while it is read, grow the buttons, then make them live.
struct Path {
  int from;
  float settleSeconds;         // the scene's opening, or the slide that led here
  std::optional<int> settled;  // storyState once the panel has settled, if it changes then
  bool withReplay;             // Replay comes with Next
  int offered;                 // storyState once the buttons are live
};

// A panel shows 6.3 s after the opening (1.3 + 5) and 5.7 s after a slide (0.7 + 5) before its
// buttons grow. Any other storyState ends PlayStory at once.
constexpr std::array<Path, 4> kPaths{{
    {kOpening, 1.3f, std::nullopt, false, 1},
    {1, 0.7f, std::nullopt, false, 2},
    {2, 0.7f, std::nullopt, true, kLastPanel},
    {kReplaying, 0.7f, kOpening, false, 1},
}};

constexpr const Path* pathFrom(int storyState) {
  for (const Path& p : kPaths)
    if (p.from == storyState) return &p;
  return nullptr;
}

}  // namespace budaya::story
