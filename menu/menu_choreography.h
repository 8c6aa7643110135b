#pragma once

#include <array>
#include <cstdint>

#include "platform/timeline.h"

namespace budaya::menu {

// The menu's nodes that its timelines move, named as the rows name them.
enum class MenuNode : std::uint8_t {
  MenuMain,
  Title,
  ButtonBelajar,
  ButtonBermain,
  MusicButton,
  StoryButton,
  FreeAdsButton,
  BelajarTitle,
  BelajarBack,
  Topic0,
  Topic1,
  Topic2,
  Topic3,
  BermainTitle,
  BermainBack,
  Game0,
  Game1,
  Game2,
  PopupStory,
  FreeAdsPanel,
  ExitPlane,
};

using Row = TimelineRow<MenuNode>;
using Timeline = budaya::Timeline<MenuNode>;
using LoopStep = budaya::LoopStep<MenuNode>;
using IdleLoop = budaya::IdleLoop<MenuNode>;

namespace timelines {
extern const Timeline hiding;             // at creation, for a submenu reopening
extern const Timeline entrance;           // the start step, every opening
extern const Timeline learningReopening;  // the start step, back from the learning scene
extern const Timeline playReopening;      // the start step, back from a game
extern const Timeline learningOpening;    // the learning button
extern const Timeline playOpening;        // the play button
extern const Timeline learningClosing;    // the learning submenu's back button, or Back
extern const Timeline playClosing;        // the play submenu's back button, or Back

extern const Timeline storyOfferOpens;
extern const Timeline storyOfferCloses;
extern const Timeline freeAdsOpens;  // the open panel rests at 1.2
extern const Timeline freeAdsCloses;
extern const Timeline exitPanelOpens;
extern const Timeline exitPanelCloses;  // gone 1.6 s after the press

extern const std::array<IdleLoop, 3> idleLoops;  // the title pulse and the two buttons rocking
}  // namespace timelines

}  // namespace budaya::menu
