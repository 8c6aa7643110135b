#pragma once

#include "platform/input.h"

namespace budaya {

// Where a back end's input comes from: everything that happened since the previous frame.
class InputSource {
 public:
  virtual ~InputSource() = default;
  virtual InputFrame poll() = 0;
};

}  // namespace budaya
