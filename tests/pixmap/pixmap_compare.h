#pragma once

#include <gtest/gtest.h>

#include <string>

#include "pixmap/pixmap.h"

// Passes when both pixmaps have the same size and the same colour at every pixel. On a
// mismatch both are written into the working directory (the build folder) as
// <name>-actual.pam and <name>-expected.pam.
testing::AssertionResult SamePixels(const TRef<TPixmap>& actual, const TRef<TPixmap>& expected,
                                    const std::string& name);

// A pixmap of the given format filled from RGBA bytes given row by row.
TRef<TPixmap> PixmapFromRGBA(int width, int height, int format,
                             std::initializer_list<uint8_t> rgba);
