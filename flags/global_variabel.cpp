#include "flags/global_variabel.h"

#include <array>

namespace budaya {

void GlobalVariabel::launch() {
  BGM = true;
  BELAJAR = 0;
  BERMAIN = 0;
  isTutorialBelajar = true;
  isTutorialBermain1 = true;
  isTutorialBermain2 = true;
  isTutorialBermain3 = true;
}

std::span<const FlagEntry> globalFlags() {
  using G = GlobalVariabel;
  static const std::array<FlagEntry, 7> flags{{
      {"BGM", &G::BGM},
      {"BELAJAR", &G::BELAJAR},
      {"BERMAIN", &G::BERMAIN},
      {"isTutorialBelajar", &G::isTutorialBelajar},
      {"isTutorialBermain1", &G::isTutorialBermain1},
      {"isTutorialBermain2", &G::isTutorialBermain2},
      {"isTutorialBermain3", &G::isTutorialBermain3},
  }};
  return flags;
}

}  // namespace budaya
