/*
 * Keeps the process-wide chain of picture loaders and offers a URL's stream to each in turn until
 * one returns a pixmap.
 */
#include "pixmap/pixmap_loader.h"

#include "core/warning.h"

namespace {
// The local static is built on first use, so a loader that is itself a static object finds the
// list ready.
TRef<TPixmapLoader>& Head() {
  static TRef<TPixmapLoader> head;
  return head;
}
}  // namespace

// next_ takes the old head before the body replaces it; the reverse order would link the loader to
// itself.
TPixmapLoader::TPixmapLoader() : next_(Head()) {
  Head() = TRef<TPixmapLoader>(this);
}

TRef<TPixmapLoader> FirstPixmapLoader() {
  return Head();
}

TRef<TPixmap> LoadPixmapFrom(const TRef<TObject>& url) {
  TRef<TStream> stream = OpenForReading(url);
  if (!stream) {
    WarnLoadFailed("picture", url, WhyUrlDidNotOpen(url));
    return nullptr;
  }
  TRef<TPixmap> pixmap;
  try {
    const int32_t start = stream->Position();
    for (auto loader = Head(); start != -1 && loader && !pixmap; loader = loader->Next()) {
      // An earlier loader may have consumed bytes, so the stream is rewound before each attempt.
      stream->SeekTo(start);
      try {
        pixmap = loader->TryLoad(stream);
      } catch (const TStreamException&) {
        pixmap = nullptr;
      }
    }
  } catch (...) {
    // Any other error passes to the caller, but the file is not left open.
    stream->CloseIO();
    throw;
  }
  stream->CloseIO();
  if (!pixmap) WarnLoadFailed("picture", url, "not a picture the loaders read, or a damaged one");
  return pixmap;
}

TRef<TPixmap> LoadPixmapFrom(const TString& url) {
  return LoadPixmapFrom(BoxString(url));
}
