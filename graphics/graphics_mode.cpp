/*
 * Joins a mode's size, depth and refresh rate into one line of text.
 */
#include "graphics/graphics_mode.h"

TString TGraphicsMode::ToString() const {
  return StringFromInt(Width) + u"," + StringFromInt(Height) + u"," + StringFromInt(Depth) + u" " +
         StringFromInt(Hertz) + u"Hz";
}
