#pragma once

#include "pixmap/pixmap.h"

// Writes the pixmap as a PNG file to the stream the URL opens for writing (a path, a stream, or
// protocol "::" path). The PNG keeps every pixel the format holds: grey formats (I8,
// LUMINANCE8) become grey; the alpha formats (A8 white, ALPHA8 black, INTENSITY8 grey) become
// grey with alpha; RGB888, BGR888 and the single colour channels become RGB; RGBA8888 and
// BGRA8888 become RGBA. compression is zlib's level, 0 (none, fastest) to 9 (smallest); -1 or
// anything outside 0 to 9 takes the default. 1 on success; 0, with a warning naming the file,
// when the pixmap is null, the URL does not open or a write fails. The stream is closed.
int SavePixmapPNG(const TRef<TPixmap>& pixmap, const TRef<TObject>& url, int compression = -1);
int SavePixmapPNG(const TRef<TPixmap>& pixmap, const TString& url, int compression = -1);
