#pragma once

#include <cstdint>

#include "pixmap/pixmap.h"

// The smallest power of two that is at least n: 1 for n <= 1, and at most 2^30.
int32_t NextPowerOfTwo(int32_t n);
// Raises both sizes to powers of two, then halves them until the driver accepts an RGBA
// texture of that size. Raises "Unable to calculate tex size" when not even 1 by 1 is accepted.
// OpenGL ES (WebGL) has no proxy textures to ask; there a side fits up to GL_MAX_TEXTURE_SIZE.
void FitTextureSize(int32_t& width, int32_t& height);
// Whether the current context is OpenGL ES (WebGL in a page): textures then take an unsized
// internal format and rows without gaps, since OpenGL ES 2.0 has no unpack row length.
bool CurrentContextIsGLES();
// A new texture holding the pixmap scaled to a size the driver accepts, with every mip level
// down to 1 by 1 when mipLevels is non-zero. The bound texture and the unpack row length stay as
// they were; no texture parameters are set.
uint32_t MakeGLTexture(TRef<TPixmap> pixmap, int32_t mipLevels);
