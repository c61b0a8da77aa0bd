#pragma once

#include "core/stream.h"
#include "pixmap/pixmap.h"

// A decoder of one picture file format. Constructing a loader links it at the head of the
// process-wide list, so the newest loader is asked first; loaders stay for the life of the
// program.
class TPixmapLoader : public TObject {
 public:
  TPixmapLoader();
  // The picture on the stream, or null when it is not in this loader's format. A stream error
  // thrown from here counts as null.
  virtual TRef<TPixmap> TryLoad(const TRef<TStream>& stream) = 0;
  const TRef<TPixmapLoader>& Next() const { return next_; }

 private:
  TRef<TPixmapLoader> next_;
};

// The newest registered loader (null when none); follow Next() for the older ones.
TRef<TPixmapLoader> FirstPixmapLoader();

// Opens the URL for reading and lets each loader, newest first, try the stream from its start.
// Null when the URL does not open, the stream cannot seek, or no loader recognises it. The
// stream is closed before returning.
TRef<TPixmap> LoadPixmapFrom(const TRef<TObject>& url);
TRef<TPixmap> LoadPixmapFrom(const TString& url);
