#include "play/food_sets.h"

namespace budaya::games {

// Set 0 opens every game with the places where the scene puts them; entries 12 to 17 come only
// in sets 11 and 12. Over the sets, the places take all six orders.
const std::array<FoodSet, kFoodSets> foodSets{{
    {{0, 1, 2}, {0, 1, 2}},
    {{0, 2, 4}, {2, 1, 0}},
    {{1, 3, 5}, {1, 2, 0}},
    {{4, 5, 6}, {1, 0, 2}},
    {{0, 3, 6}, {2, 0, 1}},
    {{10, 7, 8}, {0, 1, 2}},
    {{11, 6, 9}, {2, 1, 0}},
    {{5, 9, 7}, {1, 2, 0}},
    {{8, 9, 11}, {1, 0, 2}},
    {{2, 10, 7}, {2, 0, 1}},
    {{9, 1, 8}, {1, 0, 2}},
    {{14, 16, 12}, {2, 1, 0}},
    {{13, 15, 17}, {0, 2, 1}},
}};

}  // namespace budaya::games
