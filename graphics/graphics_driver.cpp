/*
 * Saves a display context as four 32-bit integers and opens a display from them again; ReadNew and
 * WriteBody must keep the same field order.
 */
#include "graphics/graphics_driver.h"

#include "core/stream.h"
#include "graphics/open_graphics.h"

TString TGraphicsDriver::TypeId() const {
  return Str("QVX.Graphics.TGraphics");
}

TRef<TObject> TGraphicsDriver::ReadNew(TStream& stream) {
  int32_t width = stream.ReadInt32();
  int32_t height = stream.ReadInt32();
  int32_t depth = stream.ReadInt32();
  int32_t hertz = stream.ReadInt32();
  // This closes the display opened before, and gives null when no context can be made.
  return OpenGraphics(width, height, depth, hertz, 0);
}

void TGraphicsDriver::WriteBody(const TRef<TObject>& object, TStream& stream) {
  int32_t width = 0, height = 0, depth = 0, hertz = 0, flags = 0;
  // The flags are queried but not written, so a context read back gets the driver's default
  // buffers.
  object.As<TGraphics>()->QuerySettings(width, height, depth, hertz, flags);
  stream.WriteInt32(width);
  stream.WriteInt32(height);
  stream.WriteInt32(depth);
  stream.WriteInt32(hertz);
}
