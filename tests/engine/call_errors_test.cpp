// A public call that cannot go on says which call it was and why, after the text every null
// access starts with.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "audio/channel.h"
#include "audio/sound.h"
#include "core/exceptions.h"
#include "engine/modules.h"
#include "graphics/open_graphics.h"
#include "pixmap/pixel_format.h"
#include "pixmap/pixmap.h"
#include "render2d/collision.h"
#include "render2d/draw_primitives.h"
#include "render2d/draw_state.h"
#include "render2d/draw_text.h"
#include "render2d/image_drawing.h"
#include "render2d/image_functions.h"
#include "tests/support/environment.h"

namespace {

// Pairs a call with the name its error must carry. The name goes into the expected message as it
// stands, so it has to match the engine's spelling exactly.
struct TCallCase {
  const char* call;
  std::function<void()> run;
};

// The message of the error the call raised; empty when it raised none, or another kind.
std::string MessageOf(const std::function<void()>& run) {
  // Nothing thrown leaves this function, so a row that fails does not stop the rows after it.
  try {
    run();
  } catch (const TRuntimeException& e) {
    return StringToBytes(e.Message());
  } catch (...) {
    // Equals no expected message, so an exception of the wrong type fails its row.
    return "(another kind of error)";
  }
  // Reached only when the call came back normally, which fails the row too.
  return "";
}

class CallErrors : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // SDL reads this variable when its audio starts, so it has to be set before the modules are.
    // The dummy driver lets the tests run on a machine without sound hardware.
    SetEnvironment("SDL_AUDIODRIVER", "dummy");
    InitAllModules();
  }
  // Whatever an earlier test left open, these calls run with no graphics.
  void SetUp() override { CloseGraphics(); }
};

// Graphics are closed here, so the rows for calls that draw also fix the order of the checks:
// DrawImageFrame with a null image must complain of the image, not of the missing graphics. The
// test below passes the same call a real image and expects the other message.
TEST_F(CallErrors, ANullArgumentNamesTheCallAndWhatWasNull) {
  // Default-made references hold null. The closures capture them by reference, which is sound
  // because they run before this test body ends.
  const TRef<TImage> image;
  const TRef<TSound> sound;
  const TRef<TChannel> channel;
  // A real image for the calls that take two, so that just one side is null and the message has to
  // say which.
  const TRef<TImage> some = NewImage(4, 4, 1, 0);
  // Adds to the call the words the message uses for the null argument, such as "second image".
  const struct {
    TCallCase c;
    const char* what;
  } cases[] = {
      {{"DrawImageFrame", [&] { DrawImageFrame(image, 0, 0, 0); }}, "image"},
      {{"DrawImageFrameSized", [&] { DrawImageFrameSized(image, 0, 0, 8, 8, 0); }}, "image"},
      {{"DrawImageTiled", [&] { DrawImageTiled(image, 0, 0, 0); }}, "image"},
      {{"CaptureImage", [&] { CaptureImage(image, 0, 0, 0); }}, "image"},
      {{"PutPixmap", [&] { PutPixmap(nullptr, 0, 0); }}, "pixmap"},
      {{"PlaceImageHandle", [&] { PlaceImageHandle(image, 1, 1); }}, "image"},
      {{"CentreImageHandle", [&] { CentreImageHandle(image); }}, "image"},
      {{"GetImageWidth", [&] { GetImageWidth(image); }}, "image"},
      {{"GetImageHeight", [&] { GetImageHeight(image); }}, "image"},
      {{"LockImagePixels", [&] { LockImagePixels(image, 0, 1, 0); }}, "image"},
      {{"OverlapImageLayers", [&] { OverlapImageLayers(image, 0, 0, 0, 1, 0, nullptr); }}, "image"},
      {{"TestImagesOverlap", [&] { TestImagesOverlap(image, 0, 0, 0, some, 0, 0, 0); }},
       "first image"},
      {{"TestImagesOverlap", [&] { TestImagesOverlap(some, 0, 0, 0, image, 0, 0, 0); }},
       "second image"},
      {{"TestImagesOverlapTransformed",
        [&] { TestImagesOverlapTransformed(some, 0, 0, 0, 0, 1, 1, image, 0, 0, 0, 0, 1, 1); }},
       "second image"},
      {{"PlaySoundOn", [&] { PlaySoundOn(sound, nullptr); }}, "sound"},
      {{"CueSoundOn", [&] { CueSoundOn(sound, nullptr); }}, "sound"},
      {{"HaltChannel", [&] { HaltChannel(channel); }}, "channel"},
      {{"ChannelActive", [&] { ChannelActive(channel); }}, "channel"},
      {{"SetChannelGain", [&] { SetChannelGain(channel, 1); }}, "channel"},
      {{"SetChannelBalance", [&] { SetChannelBalance(channel, 0); }}, "channel"},
      {{"SetChannelSpread", [&] { SetChannelSpread(channel, 0); }}, "channel"},
      {{"SetChannelSpeed", [&] { SetChannelSpeed(channel, 1); }}, "channel"},
      {{"HoldChannel", [&] { HoldChannel(channel); }}, "channel"},
      {{"ContinueChannel", [&] { ContinueChannel(channel); }}, "channel"},
  };
  for (const auto& [c, what] : cases) {
    // The HaltChannel row, for instance, expects "Attempt to access field or method of Null object
    // (HaltChannel: the channel is null)".
    EXPECT_EQ(MessageOf(c.run), std::string("Attempt to access field or method of Null object (") +
                                    c.call + ": the " + what + " is null)")
        << c.call;
  }
}

// Covers more than drawing: the setters of colour, blend, scale and the rest raise the error as
// well, and so does StringWidth, which only measures. A game therefore has to open graphics before
// it sets up its draw state.
TEST_F(CallErrors, DrawingWithNoGraphicsOpenSaysToOpenThemFirst) {
  // Has to be a real image: a null one would raise the null error first and hide the one under
  // test. The PutPixmap row allocates a pixmap for the same reason.
  const TRef<TImage> image = NewImage(4, 4, 1, 0);
  const TCallCase cases[] = {
      {"ClearGraphics", [] { ClearGraphics(); }},
      {"FlipGraphics", [] { FlipGraphics(0); }},
      {"DrawPoint", [] { DrawPoint(1, 1); }},
      {"DrawFilledRect", [] { DrawFilledRect(0, 0, 8, 8); }},
      {"DrawSegment", [] { DrawSegment(0, 0, 8, 8, 1); }},
      {"DrawFilledOval", [] { DrawFilledOval(0, 0, 8, 8); }},
      {"DrawImageFrame", [&] { DrawImageFrame(image, 0, 0, 0); }},
      {"DrawImageFrameSized", [&] { DrawImageFrameSized(image, 0, 0, 8, 8, 0); }},
      {"DrawImageTiled", [&] { DrawImageTiled(image, 0, 0, 0); }},
      {"CaptureImage", [&] { CaptureImage(image, 0, 0, 0); }},
      {"PutPixmap", [] { PutPixmap(AllocPixmap(2, 2, PIXFMT_RGBA8888, 4), 0, 0); }},
      {"CapturePixmap", [] { CapturePixmap(0, 0, 2, 2); }},
      {"GrabScreen", [] { GrabScreen(); }},
      {"DrawString", [] { DrawString(Str("score"), 0, 0); }},
      {"StringWidth", [] { StringWidth(Str("score")); }},
      {"SetDrawFont", [] { SetDrawFont(nullptr); }},
      {"SetDrawColor", [] { SetDrawColor(255, 0, 0); }},
      {"SetClearColor", [] { SetClearColor(0, 0, 0); }},
      {"SetDrawBlend", [] { SetDrawBlend(BLEND_ADDITIVE); }},
      {"SetDrawAlpha", [] { SetDrawAlpha(0.5f); }},
      {"SetDrawScale", [] { SetDrawScale(2, 2); }},
      {"SetDrawRotation", [] { SetDrawRotation(90); }},
      {"SetDrawOrigin", [] { SetDrawOrigin(1, 1); }},
      {"SetViewportRect", [] { SetViewportRect(0, 0, 8, 8); }},
  };
  for (const auto& c : cases) {
    // Compares the whole message, so the call's name must come first: "DrawPoint: no graphics
    // open; call OpenGraphics first".
    EXPECT_EQ(MessageOf(c.run), std::string(c.call) + ": no graphics open; call OpenGraphics first")
        << c.call;
  }
}

}  // namespace
