/*
 * Checks how the free graphics functions choose the driver, the current context and the paced
 * context, against fake drivers that log calls and count mode listings. The tests get a current
 * context either through OpenGraphics, which also makes it the paced one, or through
 * CreateGraphicsContext followed by SelectGraphics. This state is shared by the whole process, so
 * each test starts with a new driver and closes the paced context at its end. The last tests cover
 * the mode list and the form of a context in an object stream.
 */
#include <gtest/gtest.h>

#include "core/bank_stream.h"
#include "core/data_stream.h"
#include "core/exceptions.h"
#include "fake_graphics.h"
#include "graphics/current_graphics.h"
#include "graphics/modules.h"
#include "graphics/open_graphics.h"
#include "platform/window_system.h"

namespace {

class GraphicsSelection : public ::testing::Test {
 protected:
  void SetUp() override {
    UseHeadlessWindowSystem();
    InitGraphicsModule();
    driver = MakeRef<FakeDriver>();
    SetGraphicsDriverDefault(driver, GFX_BACKBUFFER);
  }
  // The selection outlives the fixture, so an open context would otherwise carry over into the
  // next test. Closing when nothing is open does no harm.
  void TearDown() override { CloseGraphics(); }

  TRef<FakeDriver> driver;
};

void ExpectCurrentSettings(int32_t w, int32_t h, int32_t d, int32_t hz, int32_t f) {
  EXPECT_EQ(CurrentGraphicsWidth(), w);
  EXPECT_EQ(CurrentGraphicsHeight(), h);
  EXPECT_EQ(CurrentGraphicsDepth(), d);
  EXPECT_EQ(CurrentGraphicsHertz(), hz);
  EXPECT_EQ(CurrentGraphicsFlags(), f);
}

TEST_F(GraphicsSelection, OpenGraphicsSelectsTheContextWithDefaultFlagsAdded) {
  TRef<TGraphics> g = OpenGraphics(800, 600, 0, 60, GFX_DEPTHBUFFER);
  ASSERT_FALSE(g == nullptr);
  EXPECT_TRUE(CurrentGraphics() == g);
  EXPECT_TRUE(PacedGraphics() == g);
  EXPECT_TRUE(driver->currentContext == g);
  // The caller asked for GFX_DEPTHBUFFER alone; the back buffer comes from the default flags given
  // in SetUp.
  ExpectCurrentSettings(800, 600, 0, 60, GFX_BACKBUFFER | GFX_DEPTHBUFFER);
}

TEST_F(GraphicsSelection, SecondOpenClosesTheFirstAndGenerationRisesByTwo) {
  TRef<TGraphics> first = OpenGraphics(640, 480, 0, 60, 0);
  int32_t generation = ContextGeneration();
  TRef<TGraphics> second = OpenGraphics(800, 600, 0, 60, 0);
  // Closing the first context counts once and opening the second counts once more, so anything
  // cached per generation is seen to be stale.
  EXPECT_EQ(ContextGeneration(), generation + 2);
  EXPECT_EQ(first.As<FakeGraphics>()->closeCount, 1);
  EXPECT_EQ(second.As<FakeGraphics>()->closeCount, 0);
  EXPECT_TRUE(CurrentGraphics() == second);

  CloseGraphics();
  EXPECT_EQ(ContextGeneration(), generation + 3);
  EXPECT_EQ(second.As<FakeGraphics>()->closeCount, 1);
  EXPECT_TRUE(PacedGraphics() == nullptr);
  EXPECT_TRUE(CurrentGraphics() == nullptr);
  ExpectCurrentSettings(0, 0, 0, 0, 0);
  CloseGraphics();
  EXPECT_EQ(ContextGeneration(), generation + 3) << "nothing left to close";
}

TEST_F(GraphicsSelection, FailedOpenReturnsNullAndKeepsTheGeneration) {
  TRef<TGraphics> first = OpenGraphics(640, 480, 0, 60, 0);
  int32_t generation = ContextGeneration();
  driver->failCreate = true;
  EXPECT_TRUE(OpenGraphics(800, 600, 0, 60, 0) == nullptr);
  // The old context is closed before the new one is created, so a failed open leaves neither. The
  // generation rises by 1 here instead of the 2 of a successful reopen.
  EXPECT_EQ(ContextGeneration(), generation + 1) << "only the close of the first counts";
  EXPECT_EQ(first.As<FakeGraphics>()->closeCount, 1);
  EXPECT_TRUE(CreateGraphicsContext(800, 600, 0, 0, 0) == nullptr);
}

TEST_F(GraphicsSelection, SettingTheDriverLeavesNoContextCurrent) {
  OpenGraphics(640, 480, 0, 60, 0);
  // Drops the entries made by the open, so that the log shows just what setting the driver does.
  driver->log.clear();
  SetGraphicsDriverDefault(driver, 0);
  EXPECT_TRUE(CurrentGraphics() == nullptr);
  ExpectCurrentSettings(0, 0, 0, 0, 0);
  EXPECT_EQ(driver->log, "") << "the same driver is not asked to release its context";
  EXPECT_EQ(DefaultContextFlags(), 0);

  // The paced context survived the change of default flags and can be selected again. That logs
  // "current;", and installing a different driver then logs "current(null);" because the old one
  // has to release its context.
  SelectGraphics(PacedGraphics());
  auto other = MakeRef<FakeDriver>();
  SetGraphicsDriverDefault(other, GFX_ALPHABUFFER);
  EXPECT_EQ(driver->log, "current;current(null);");
  EXPECT_TRUE(CurrentGraphicsDriver() == other);
  EXPECT_EQ(DefaultContextFlags(), GFX_ALPHABUFFER);
}

TEST_F(GraphicsSelection, SelectingAnotherDriversContextSwitchesDriverAndModes) {
  driver->modes = {Mode(640, 480, 32, 60)};
  // Fills the mode cache from the first driver, so that the count of 2 at the end proves the cache
  // was dropped with the switch.
  EXPECT_EQ(GraphicsModeCount(), 1);
  TRef<TGraphics> mine = CreateGraphicsContext(640, 480, 0, 0, 0);
  SelectGraphics(mine);

  auto other = MakeRef<FakeDriver>();
  other->modes = {Mode(1024, 768, 16, 75), Mode(800, 600, 16, 75)};
  // Created directly on the driver, so no default flags are added and the current flags are
  // expected to be 0.
  TRef<TGraphics> theirs = other->CreateContext(1024, 768, 16, 75, 0);
  driver->log.clear();
  SelectGraphics(theirs);
  EXPECT_EQ(driver->log, "current(null);");
  EXPECT_TRUE(CurrentGraphicsDriver() == other);
  EXPECT_TRUE(other->currentContext == theirs);
  ExpectCurrentSettings(1024, 768, 16, 75, 0);
  EXPECT_EQ(GraphicsModeCount(), 2);
}

TEST_F(GraphicsSelection, ClosingTheCurrentContextDeselectsIt) {
  // This context comes from CreateGraphicsContext, so closing it must clear the selection both
  // here and in the driver.
  TRef<TGraphics> g = CreateGraphicsContext(320, 200, 0, 0, 0);
  SelectGraphics(g);
  CloseGraphicsContext(g);
  EXPECT_EQ(g.As<FakeGraphics>()->closeCount, 1);
  EXPECT_TRUE(CurrentGraphics() == nullptr);
  EXPECT_TRUE(driver->currentContext == nullptr);
  ExpectCurrentSettings(0, 0, 0, 0, 0);
}

TEST_F(GraphicsSelection, AttachAddsTheDefaultFlags) {
  TRef<TGraphics> g = AttachGraphicsContext(7, GFX_STENCILBUFFER);
  ASSERT_FALSE(g == nullptr);
  EXPECT_EQ(g.As<FakeGraphics>()->flags, GFX_STENCILBUFFER | GFX_BACKBUFFER);
}

TEST_F(GraphicsSelection, ModesAreCachedPerDriverAndListedAsACopy) {
  // The null entry keeps its place in the list: it counts towards the 3 modes and mode 2 is still
  // 800x600.
  driver->modes = {Mode(640, 480, 16, 60), nullptr, Mode(800, 600, 32, 75)};
  auto list = ListGraphicsModes();
  ASSERT_EQ(list.size(), 3u);
  // Emptying the returned list must not touch the cached one, which still answers 3 without a
  // second listing.
  list.clear();
  EXPECT_EQ(GraphicsModeCount(), 3);
  EXPECT_EQ(driver->listCount, 1);
  int32_t w = 0, h = 0, d = 0, hz = 0;
  GraphicsModeAt(2, w, h, d, hz);
  // Packs three results into one number: 800 * 1000000 + 600 * 1000 + 32 = 800600032.
  EXPECT_EQ(w * 1000000 + h * 1000 + d, 800600032);
  EXPECT_EQ(hz, 75);
  // Valid indices run from 0 to 2, so the count itself is already out of range.
  EXPECT_THROW(GraphicsModeAt(3, w, h, d, hz), TRuntimeException);
  EXPECT_THROW(GraphicsModeAt(-1, w, h, d, hz), TRuntimeException);
}

TEST_F(GraphicsSelection, DriverWithoutModesIsAskedAgain) {
  EXPECT_EQ(GraphicsModeCount(), 0);
  EXPECT_EQ(GraphicsModeCount(), 0);
  // An empty list does not count as cached, so a driver that gains modes later is still noticed.
  EXPECT_EQ(driver->listCount, 2);
}

TEST_F(GraphicsSelection, HasGraphicsModeMatchesEveryNonZeroArgument) {
  driver->modes = {nullptr, Mode(640, 480, 16, 60), Mode(800, 600, 32, 75)};
  struct Case {
    int32_t w, h, d, hz, expected;
  };
  // Zero matches any value. The other arguments must all match one and the same mode: 800x480
  // fails although 800 and 480 each occur, in different modes. The null entry must be skipped.
  for (const Case& c : {Case{0, 0, 0, 0, 1}, Case{0, 0, 32, 0, 1}, Case{0, 0, 24, 0, 0},
                        Case{800, 600, 0, 0, 1}, Case{800, 480, 0, 0, 0}, Case{640, 480, 16, 60, 1},
                        Case{640, 480, 16, 75, 0}, Case{0, 0, 0, 75, 1}}) {
    EXPECT_EQ(HasGraphicsMode(c.w, c.h, c.d, c.hz), c.expected)
        << c.w << "," << c.h << "," << c.d << " " << c.hz << "Hz";
  }
}

TEST_F(GraphicsSelection, ModeStringForm) {
  EXPECT_EQ(StringToBytes(Mode(800, 600, 16, 60)->ToString()), "800,600,16 60Hz");
}

TEST_F(GraphicsSelection, ObjectStreamSavesSettingsAndReadingOpensTheDisplay) {
  TRef<TGraphics> g = CreateGraphicsContext(800, 600, 32, 75, GFX_DEPTHBUFFER);
  TRef<TBankStream> bank = OpenBankStream(nullptr);
  TRef<TDataStream> out = TDataStream::FromStream(bank);
  out->EncodeObject(g);
  EXPECT_EQ(bank->Length(), 1 + 24 + 16);  // tag, "QVX.Graphics.TGraphics" CR LF, four ints
  // The settings follow the tag byte and the 24 bytes of the identifier line, at 1 + 24 = 25.
  bank->SeekTo(25);
  EXPECT_EQ(bank->ReadInt32(), 800);
  EXPECT_EQ(bank->ReadInt32(), 600);
  EXPECT_EQ(bank->ReadInt32(), 32);
  EXPECT_EQ(bank->ReadInt32(), 75);

  bank->SeekTo(0);
  // Decoding has a side effect: it opens the display, so the object read is the new paced context
  // and its settings become current.
  TRef<TObject> read = TDataStream::FromStream(bank)->DecodeObject();
  ASSERT_TRUE(read.Is<FakeGraphics>());
  EXPECT_TRUE(PacedGraphics() == read);
  // The saved context had GFX_DEPTHBUFFER; the one read back has just the default flags.
  EXPECT_EQ(read.As<FakeGraphics>()->flags, GFX_BACKBUFFER) << "no flags are saved";
  ExpectCurrentSettings(800, 600, 32, 75, GFX_BACKBUFFER);
}

}  // namespace
