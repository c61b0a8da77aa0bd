/*
 * Converts the owning driver to its base TDataType, which needs the full class from
 * graphics_driver.h.
 */
#include "graphics/graphics.h"

#include "graphics/graphics_driver.h"

TRef<TDataType> TGraphics::GetDataType() const {
  return OwnerDriver();
}
