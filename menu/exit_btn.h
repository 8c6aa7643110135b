#pragma once

#include "menu/exit_panel.h"
#include "platform/controller.h"

namespace budaya {

// The quit confirmation as a component that any scene can carry: every Back press opens (or
// opens again) its panel, whatever else the scene does with the same press.
class ExitBtn final : public Controller {
 public:
  void bind(Binder& b) override;
  void onFrame() override;

  void YesBtn();
  void NoBtn();

 private:
  menu::ExitPanel panel_;
};

}  // namespace budaya
