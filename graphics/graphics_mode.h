#pragma once

#include <cstdint>

#include "core/object.h"

// One display mode a graphics driver offers.
class TGraphicsMode : public TObject {
 public:
  int32_t Width = 0;   // pixels
  int32_t Height = 0;  // pixels
  int32_t Depth = 0;   // bits per pixel
  int32_t Hertz = 0;   // refresh rate

  // For example: 800,600,16 60Hz
  TString ToString() const override;
};
