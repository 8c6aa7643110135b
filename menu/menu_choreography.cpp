#include "menu/menu_choreography.h"

namespace budaya::menu::timelines {

namespace {

using enum MenuNode;
using namespace moves;

// Parts that several timelines share, each as it stands in every timeline that plays it.

// The title and the five main-screen buttons leave: swell to 1.2 over 0.5 s from 1 s, shrink to
// nothing over 1 s from 1.5 s; the title bounces up and away. Delays from the opening tap.
constexpr Row mainScreenLeaves[] = {
    {1, Title, localY(180), 0.5f},
    {1.5f, Title, localY(550), 1},
    {1, ButtonBelajar, scale(1.2f, 1.2f, 1), 0.5f},
    {1.5f, ButtonBelajar, scale(0, 0, 0), 1},
    {1, ButtonBermain, scale(1.2f, 1.2f, 1), 0.5f},
    {1.5f, ButtonBermain, scale(0, 0, 0), 1},
    {1, MusicButton, scale(1.2f, 1.2f, 1), 0.5f},
    {1.5f, MusicButton, scale(0, 0, 0), 1},
    {1, FreeAdsButton, scale(1.2f, 1.2f, 1), 0.5f},
    {1.5f, FreeAdsButton, scale(0, 0, 0), 1},
    {1, StoryButton, scale(1.2f, 1.2f, 1), 0.5f},
    {1.5f, StoryButton, scale(0, 0, 0), 1},
};

// They come back, settled at 4.5 s. Delays from the closing tap or Back.
constexpr Row mainScreenReturns[] = {
    {3, Title, localY(200), 1},
    {3.5f, Title, localY(170), 0.5f},
    {3, ButtonBelajar, scale(1.2f, 1.2f, 1), 0.5f},
    {3.5f, ButtonBelajar, scale(1, 1, 1), 1},
    {3, ButtonBermain, scale(1.2f, 1.2f, 1), 0.5f},
    {3.5f, ButtonBermain, scale(1, 1, 1), 1},
    {3, MusicButton, scale(1.2f, 1.2f, 1), 0.5f},
    {3.5f, MusicButton, scale(1, 1, 1), 1},
    {3, FreeAdsButton, scale(1.2f, 1.2f, 1), 0.5f},
    {3.5f, FreeAdsButton, scale(1, 1, 1), 1},
    {3, StoryButton, scale(1.2f, 1.2f, 1), 0.5f},
    {3.5f, StoryButton, scale(1, 1, 1), 1},
};

constexpr Row hidingRows[] = {
    {0, Title, localY(550), 0.1f},
    {0, ButtonBelajar, scale(0, 0, 0), 0.1f},
    {0, ButtonBermain, scale(0, 0, 0), 0.1f},
    {0, MusicButton, scale(0, 0, 0), 0.1f},
    {0, StoryButton, scale(0, 0, 0), 0.1f},
    {0, FreeAdsButton, scale(0, 0, 0), 0.1f},
};

constexpr Row entranceRows[] = {
    {0, MenuMain, scale(1.2f, 1.2f, 1), 1},
    {1, MenuMain, scale(1, 1, 1), 0.5f},
};

// Back from a scene the submenu comes in at once; its title and back button rest a little lower
// than after an opening tap.
constexpr Row learningReopeningRows[] = {
    {1, BelajarTitle, localY(260), 1},          {1, BelajarBack, localY(270), 1},
    {1, Topic0, scale(1.2f, 1.2f, 1), 0.5f},    {1.5f, Topic0, scale(1, 1, 1), 1},
    {1.5f, Topic1, scale(1.2f, 1.2f, 1), 0.5f}, {2, Topic1, scale(1, 1, 1), 1},
    {2, Topic2, scale(1.2f, 1.2f, 1), 0.5f},    {2.5f, Topic2, scale(1, 1, 1), 1},
    {2.5f, Topic3, scale(1.2f, 1.2f, 1), 0.5f}, {3, Topic3, scale(1, 1, 1), 1},
};

constexpr Row playReopeningRows[] = {
    {1, BermainTitle, localY(240), 1},         {1, BermainBack, localY(270), 1},
    {1, Game0, scale(1.2f, 1.2f, 1), 0.5f},    {1.5f, Game0, scale(1, 1, 1), 1},
    {1.5f, Game1, scale(1.2f, 1.2f, 1), 0.5f}, {2, Game1, scale(1, 1, 1), 1},
    {2, Game2, scale(1.2f, 1.2f, 1), 0.5f},    {2.5f, Game2, scale(1, 1, 1), 1},
};

constexpr Row learningPressed[] = {
    {0, ButtonBelajar, scale(0.8f, 0.8f, 1), 0.3f},
    {0.3f, ButtonBelajar, scale(1, 1, 1), 0.3f},
};

constexpr Row learningArrives[] = {
    {3, BelajarTitle, localY(250), 1},       {3, BelajarBack, localY(250), 0.5f},
    {3, Topic0, scale(1.2f, 1.2f, 1), 1},    {4, Topic0, scale(1, 1, 1), 0.5f},
    {3.5f, Topic1, scale(1.2f, 1.2f, 1), 1}, {4.5f, Topic1, scale(1, 1, 1), 0.5f},
    {4, Topic2, scale(1.2f, 1.2f, 1), 1},    {5, Topic2, scale(1, 1, 1), 0.5f},
    {4.5f, Topic3, scale(1.2f, 1.2f, 1), 1}, {5.5f, Topic3, scale(1, 1, 1), 0.5f},
};

constexpr Row playPressed[] = {
    {0, ButtonBermain, scale(0.8f, 0.8f, 1), 0.3f},
    {0.3f, ButtonBermain, scale(1, 1, 1), 0.3f},
};

// The back button comes later than the title, and each game button settles while it still
// swells, so the settling row decides and both end together.
constexpr Row playArrives[] = {
    {3, BermainTitle, localY(250), 1},      {4, BermainBack, localY(250), 0.5f},
    {3, Game0, scale(1.2f, 1.2f, 1), 1},    {3.5f, Game0, scale(1, 1, 1), 0.5f},
    {3.5f, Game1, scale(1.2f, 1.2f, 1), 1}, {4, Game1, scale(1, 1, 1), 0.5f},
    {4, Game2, scale(1.2f, 1.2f, 1), 1},    {4.5f, Game2, scale(1, 1, 1), 0.5f},
};

// The back button rests at 1.2: its press dips it to 1 and brings it back. Then the submenu
// climbs away and its buttons pop, one after another.
constexpr Row learningLeaves[] = {
    {0, BelajarBack, scale(1, 1, 1), 0.3f},     {0.3f, BelajarBack, scale(1.2f, 1.2f, 1), 0.3f},
    {1, BelajarTitle, localY(500), 1},          {1, BelajarBack, localY(500), 1},
    {1, Topic0, scale(1.2f, 1.2f, 1), 0.5f},    {1.5f, Topic0, scale(0, 0, 1), 1},
    {1.5f, Topic1, scale(1.2f, 1.2f, 1), 0.5f}, {2, Topic1, scale(0, 0, 1), 1},
    {2, Topic2, scale(1.2f, 1.2f, 1), 0.5f},    {2.5f, Topic2, scale(0, 0, 1), 1},
    {2.5f, Topic3, scale(1.2f, 1.2f, 1), 0.5f}, {3, Topic3, scale(0, 0, 1), 1},
};

constexpr Row playLeaves[] = {
    {0, BermainBack, scale(1, 1, 1), 0.3f},    {0.3f, BermainBack, scale(1.2f, 1.2f, 1), 0.3f},
    {1, BermainTitle, localY(500), 1},         {1, BermainBack, localY(500), 1},
    {1, Game0, scale(1.2f, 1.2f, 1), 0.5f},    {1.5f, Game0, scale(0, 0, 1), 1},
    {1.5f, Game1, scale(1.2f, 1.2f, 1), 0.5f}, {2, Game1, scale(0, 0, 1), 1},
    {2, Game2, scale(1.2f, 1.2f, 1), 0.5f},    {2.5f, Game2, scale(0, 0, 1), 1},
};

constexpr Row storyOfferOpensRows[] = {
    {0, PopupStory, scale(1.1f, 1.1f, 1), 0.5f},
    {0.5f, PopupStory, scale(1, 1, 1), 0.5f},
};
constexpr Row storyOfferClosesRows[] = {
    {0, PopupStory, scale(1.1f, 1.1f, 1), 0.5f},
    {0.5f, PopupStory, scale(0, 0, 1), 0.5f},
};
constexpr Row freeAdsOpensRows[] = {
    {0, FreeAdsPanel, scale(1.3f, 1.3f, 1), 0.5f},
    {0.5f, FreeAdsPanel, scale(1.2f, 1.2f, 1), 0.5f},
};
constexpr Row freeAdsClosesRows[] = {
    {0, FreeAdsPanel, scale(1.3f, 1.3f, 1), 0.5f},
    {0.5f, FreeAdsPanel, scale(0, 0, 1), 0.5f},
};
constexpr Row exitPanelOpensRows[] = {
    {0, ExitPlane, scale(1.2f, 1.2f, 1), 0.5f},
    {0.5f, ExitPlane, scale(1, 1, 1), 0.5f},
};
// It waits for the no button's press pulse before it goes.
constexpr Row exitPanelClosesRows[] = {
    {0.6f, ExitPlane, scale(1.2f, 1.2f, 1), 0.5f},
    {1.1f, ExitPlane, scale(0, 0, 1), 0.5f},
};

// Each pass starts again from the values of the first pass: the rocking ends where it began,
// while the title jumps back from 1.2 to its starting scale.
constexpr LoopStep titlePulse[] = {
    {Title, scale(0.8f, 0.8f, 1), 3},
    {Title, scale(1.2f, 1.2f, 1), 3},
};
constexpr LoopStep learningRocks[] = {
    {ButtonBelajar, rotationZ(30), 1},
    {ButtonBelajar, rotationZ(-30), 1},
    {ButtonBelajar, rotationZ(0), 1},
};
constexpr LoopStep playRocks[] = {
    {ButtonBermain, rotationZ(30), 1},
    {ButtonBermain, rotationZ(-30), 1},
    {ButtonBermain, rotationZ(0), 1},
};

}  // namespace

const Timeline hiding{{hidingRows}};
const Timeline entrance{{entranceRows}};
const Timeline learningReopening{{learningReopeningRows}};
const Timeline playReopening{{playReopeningRows}};
const Timeline learningOpening{{learningPressed, mainScreenLeaves, learningArrives}};
const Timeline playOpening{{playPressed, mainScreenLeaves, playArrives}};
const Timeline learningClosing{{learningLeaves, mainScreenReturns}};
const Timeline playClosing{{playLeaves, mainScreenReturns}};

const Timeline storyOfferOpens{{storyOfferOpensRows}};
const Timeline storyOfferCloses{{storyOfferClosesRows}};
const Timeline freeAdsOpens{{freeAdsOpensRows}};
const Timeline freeAdsCloses{{freeAdsClosesRows}};
const Timeline exitPanelOpens{{exitPanelOpensRows}};
const Timeline exitPanelCloses{{exitPanelClosesRows}};

const std::array<IdleLoop, 3> idleLoops{{
    {titlePulse, 0},
    {learningRocks, 1.5f},
    {playRocks, 1.5f},
}};

}  // namespace budaya::menu::timelines
