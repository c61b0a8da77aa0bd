#pragma once

#include <cstdint>
#include <vector>

#include "core/data.h"
#include "pixmap/pixmap.h"
#include "render2d/image_frame.h"

// A drawable picture of one or more equally sized frames. Each frame keeps its source pixels as a
// pixmap and, lazily, a frame of the current 2D driver built from them. A driver frame remembers
// the ContextGeneration it was built under, so that after the display is reopened it is rebuilt
// from the kept pixmap on its next draw.
class TImage : public TData {
 public:
  // The image data type registered at start-up.
  TRef<TDataType> GetDataType() const override;

  // The driver frame of a frame, built by the current 2D driver when there is none for the
  // current ContextGeneration. Null when the driver cannot make one; it is retried next time.
  virtual TRef<TImageFrame> ResolveFrame(int32_t index);
  // The frame's pixmap, allocated (RGBA8888, transparent black) when it has none. A non-zero
  // write drops the driver frame so that the next draw shows the edited pixels; read has no
  // effect.
  virtual TRef<TPixmap> LockPixmap(int32_t index, int32_t read, int32_t write);
  // Holds the pixmap as the frame's pixels (not copied). A keyed image first turns the mask
  // colour of a pixmap without alpha transparent.
  virtual void AssignPixmap(int32_t index, TRef<TPixmap> pixmap);

  // A new image with handle (0, 0) and frameCount frames without pixmaps.
  static TRef<TImage> CreateSized(int32_t width, int32_t height, int32_t frameCount, int32_t flags,
                                  int32_t maskRed, int32_t maskGreen, int32_t maskBlue);
  // A one-frame image from a pixmap, or from a picture loaded from a URL. Null when there is no
  // picture.
  static TRef<TImage> FromSource(const TRef<TObject>& source, int32_t flags, int32_t maskRed,
                                 int32_t maskGreen, int32_t maskBlue);
  // count frames cut from cells of cellWidth by cellHeight, numbered left to right, then top to
  // bottom, starting with cell first. Null when there is no picture or it has too few cells.
  static TRef<TImage> FromStrip(const TRef<TObject>& source, int32_t cellWidth, int32_t cellHeight,
                                int32_t first, int32_t count, int32_t flags, int32_t maskRed,
                                int32_t maskGreen, int32_t maskBlue);

  int32_t Width = 0;
  int32_t Height = 0;
  int32_t Flags = 0;  // IMAGE_*
  int32_t MaskRed = 0;
  int32_t MaskGreen = 0;
  int32_t MaskBlue = 0;
  float HandleX = 0.0f;  // unscaled image pixels from the top-left corner
  float HandleY = 0.0f;
  // One entry per frame each; the three always have the same length.
  std::vector<TRef<TPixmap>> Pixmaps;
  std::vector<TRef<TImageFrame>> Frames;
  std::vector<int32_t> FrameSeqs;  // ContextGeneration of each driver frame; 0 = none

 private:
  // Raises a runtime error for an index outside the frames.
  size_t Slot(int32_t index) const;
};
