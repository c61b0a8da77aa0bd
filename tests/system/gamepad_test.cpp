/*
 * Checks the gamepad state kept per slot, from two sources. HeadlessPads posts reports by hand,
 * each with a kind, a pad id, a button or axis and a value, and reads the result at once.
 * VirtualPads attaches a device through SDL, whose changes show up later, so it polls with
 * Eventually. The choice of source and the dead zone outlast a test, so both fixtures set them
 * before each one.
 */
#include "system/gamepad.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/gamepad_source.h"

namespace {

using R = TGamepadReport;

// Pads posted by hand to the headless source.
class HeadlessPads : public testing::Test {
 protected:
  void SetUp() override {
    UseHeadlessGamepads(true);
    SetPadDeadZone(0.15f);
  }
  void TearDown() override {
    // Lists the ids the tests use; a test with a new id must add it here, or its pad stays
    // connected. Disconnecting an id that is not connected changes nothing.
    for (int32_t id : {7, 8, 9, 10}) PostHeadlessGamepadReport({R::kDisconnected, id, 0, 0});
    EXPECT_EQ(GamepadCount(), 0);
    UseHeadlessGamepads(false);
  }
};

// Slots are traced by name: 7 takes slot 0 and 8 slot 1; when 7 leaves, 8 stays in slot 1 and 9
// fills slot 0.
TEST_F(HeadlessPads, PadsTakeTheLowestFreeSlotAndKeepItUntilTheyDisconnect) {
  EXPECT_EQ(GamepadCount(), 0);
  EXPECT_EQ(GamepadConnected(0), 0);
  PostHeadlessGamepadReport({R::kConnected, 7, 0, 0}, u"first");
  PostHeadlessGamepadReport({R::kConnected, 8, 0, 0}, u"second");
  EXPECT_EQ(GamepadCount(), 2);
  EXPECT_EQ(GamepadName(0), u"first");
  EXPECT_EQ(GamepadName(1), u"second");

  // Held before the first pad leaves, so that the check below shows the button state staying with
  // slot 1.
  PostHeadlessGamepadReport({R::kButtonDown, 8, PAD_START, 0});
  PostHeadlessGamepadReport({R::kDisconnected, 7, 0, 0});
  EXPECT_EQ(GamepadCount(), 1);
  EXPECT_EQ(GamepadConnected(0), 0);
  EXPECT_EQ(GamepadName(0), u"");
  EXPECT_EQ(PadButtonIsDown(1, PAD_START), 1) << "the second pad kept its slot";

  PostHeadlessGamepadReport({R::kConnected, 9, 0, 0}, u"third");
  EXPECT_EQ(GamepadName(0), u"third");
  EXPECT_EQ(PadButtonIsDown(0, PAD_START), 0) << "a new pad starts with nothing held";
  // A pad that goes away mid-press leaves nothing held behind for the next one in its slot.
  PostHeadlessGamepadReport({R::kDisconnected, 8, 0, 0});
  PostHeadlessGamepadReport({R::kConnected, 10, 0, 0}, u"fourth");
  EXPECT_EQ(PadButtonIsDown(1, PAD_START), 0);
  EXPECT_EQ(PadButtonWasHit(1, PAD_START), 0);
}

TEST_F(HeadlessPads, HitsCountPressesUntilAskedAndHeldButtonsRepeatNothing) {
  PostHeadlessGamepadReport({R::kConnected, 7, 0, 0});
  for (int i = 0; i < 3; ++i) {
    PostHeadlessGamepadReport({R::kButtonDown, 7, PAD_A, 0});
    PostHeadlessGamepadReport({R::kButtonUp, 7, PAD_A, 0});
  }
  PostHeadlessGamepadReport({R::kButtonDown, 7, PAD_RIGHT, 0});
  PostHeadlessGamepadReport({R::kButtonDown, 7, PAD_RIGHT, 0});  // a repeated report
  EXPECT_EQ(PadButtonIsDown(0, PAD_A), 0);
  EXPECT_EQ(PadButtonWasHit(0, PAD_A), 3);
  EXPECT_EQ(PadButtonWasHit(0, PAD_A), 0) << "asking resets the count";
  EXPECT_EQ(PadButtonIsDown(0, PAD_RIGHT), 1);
  EXPECT_EQ(PadButtonWasHit(0, PAD_RIGHT), 1);
  PostHeadlessGamepadReport({R::kButtonDown, 7, PAD_B, 0});
  // Drops the counted presses only; the button is still held afterwards.
  ClearPadHits();
  EXPECT_EQ(PadButtonWasHit(0, PAD_B), 0);
  EXPECT_EQ(PadButtonIsDown(0, PAD_B), 1);
  // Out of range: answers 0, and reports out of range change nothing.
  PostHeadlessGamepadReport({R::kButtonDown, 7, PAD_BUTTONS, 0});
  PostHeadlessGamepadReport({R::kButtonDown, 7, -1, 0});
  // One step below and one past the end, for buttons and then for slots. The first entry names its
  // type, which the bare braces after it take on.
  for (auto [pad, button] : {std::pair{0, -1}, {0, PAD_BUTTONS}, {-1, PAD_A}, {PAD_SLOTS, PAD_A}}) {
    EXPECT_EQ(PadButtonIsDown(pad, button), 0);
    EXPECT_EQ(PadButtonWasHit(pad, button), 0);
  }
  EXPECT_EQ(PadAxis(0, PAD_AXES), 0.0f);
  // Slot 1 has no pad, and an empty slot's axes read 0.
  EXPECT_EQ(PadAxis(1, PAD_LEFT_X), 0.0f);
}

TEST_F(HeadlessPads, SticksHaveADeadZoneAndTriggersRunFromZeroToOne) {
  PostHeadlessGamepadReport({R::kConnected, 7, 0, 0});
  struct Case {
    int32_t axis, raw;
    float expected;
  };
  // A stick's share of 32767 loses the dead zone and is stretched back to full range: 16384 is
  // 0.5, and (0.5 - 0.15) / 0.85 = 0.4118. 4900 is 0.1495, just inside the zone, so it gives 0.
  // Triggers have no dead zone: 3277 gives 0.1, and negative values give 0.
  const Case cases[] = {
      {PAD_LEFT_X, 0, 0.0f},           {PAD_LEFT_X, 4000, 0.0f},
      {PAD_LEFT_X, -4900, 0.0f},       {PAD_LEFT_X, 32767, 1.0f},
      {PAD_LEFT_X, -32768, -1.0f},     {PAD_RIGHT_Y, 16384, 0.4118f},
      {PAD_RIGHT_X, -16384, -0.4118f}, {PAD_LEFT_TRIGGER, 0, 0.0f},
      {PAD_LEFT_TRIGGER, 3277, 0.1f},  {PAD_RIGHT_TRIGGER, 32767, 1.0f},
      {PAD_RIGHT_TRIGGER, -5, 0.0f},
  };
  for (const Case& c : cases) {
    PostHeadlessGamepadReport({R::kAxis, 7, c.axis, c.raw});
    EXPECT_NEAR(PadAxis(0, c.axis), c.expected, 1e-3) << c.axis << " " << c.raw;
  }
  // With no dead zone the plain share comes through, here about 0.122.
  SetPadDeadZone(0.0f);
  PostHeadlessGamepadReport({R::kAxis, 7, PAD_LEFT_X, 4000});
  EXPECT_NEAR(PadAxis(0, PAD_LEFT_X), 4000 / 32767.0f, 1e-4);
  SetPadDeadZone(5.0f);  // capped at 0.9
  PostHeadlessGamepadReport({R::kAxis, 7, PAD_LEFT_X, 32000});
  // 32000 is 0.977 of full range, and (0.977 - 0.9) / 0.1 is about 0.77; an uncapped zone of 5.0
  // would swallow every position.
  EXPECT_GT(PadAxis(0, PAD_LEFT_X), 0.5f);
}

// Virtual pads attached through SDL: the reports take the real device and event path.
class VirtualPads : public testing::Test {
 protected:
  void SetUp() override {
    UseHeadlessGamepads(false);
    SetPadDeadZone(0.15f);
  }

  // Asks until the condition holds; SDL applies virtual input on its next update.
  template <class F>
  static bool Eventually(F condition) {
    // Up to 200 tries 5 ms apart, about a second, with a last look after the final pause.
    for (int i = 0; i < 200; ++i) {
      if (condition()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return condition();
  }
};

TEST_F(VirtualPads, ConnectButtonsAxesAndDisconnectArePickedUpWhileRunning) {
  // Real pads may be plugged into the machine, so counts are compared with this one and the slot
  // is found by name.
  const int32_t before = GamepadCount();
  const int32_t id = AttachVirtualGamepad();
  ASSERT_GE(id, 0) << "SDL could not attach a virtual gamepad";
  ASSERT_TRUE(Eventually([&] { return GamepadCount() == before + 1; }));
  int32_t slot = -1;
  for (int32_t s = 0; s < PAD_SLOTS; ++s) {
    if (GamepadName(s) == u"Virtual gamepad") slot = s;
  }
  ASSERT_GE(slot, 0);

  SetVirtualGamepadButton(id, PAD_A, true);
  EXPECT_TRUE(Eventually([&] { return PadButtonIsDown(slot, PAD_A) == 1; }));
  // Released only after the press has been seen, so that the two cannot pass unnoticed between two
  // looks.
  SetVirtualGamepadButton(id, PAD_A, false);
  EXPECT_TRUE(Eventually([&] { return PadButtonIsDown(slot, PAD_A) == 0; }));
  EXPECT_EQ(PadButtonWasHit(slot, PAD_A), 1);
  SetVirtualGamepadButton(id, PAD_RIGHT_SHOULDER, true);
  EXPECT_TRUE(Eventually([&] { return PadButtonIsDown(slot, PAD_RIGHT_SHOULDER) == 1; }));
  EXPECT_EQ(PadButtonIsDown(slot, PAD_LEFT_SHOULDER), 0);

  SetVirtualGamepadAxis(id, PAD_LEFT_X, -32768);
  SetVirtualGamepadAxis(id, PAD_RIGHT_Y, 16384);
  SetVirtualGamepadAxis(id, PAD_RIGHT_TRIGGER, 32767);
  // Exact on purpose: -32768 / 32767 lies slightly beyond -1, so the result has to be limited.
  EXPECT_TRUE(Eventually([&] { return PadAxis(slot, PAD_LEFT_X) == -1.0f; }));
  EXPECT_NEAR(PadAxis(slot, PAD_RIGHT_Y), 0.4118f, 1e-3);
  EXPECT_EQ(PadAxis(slot, PAD_RIGHT_TRIGGER), 1.0f);
  SetVirtualGamepadAxis(id, PAD_LEFT_X, 3000);  // inside the dead zone
  EXPECT_TRUE(Eventually([&] { return PadAxis(slot, PAD_LEFT_X) == 0.0f; }));

  // Detached with the right shoulder button still held, to show that the slot is left with nothing
  // pressed.
  DetachVirtualGamepad(id);
  EXPECT_TRUE(Eventually([&] { return GamepadCount() == before; }));
  EXPECT_EQ(GamepadConnected(slot), 0);
  EXPECT_EQ(PadButtonIsDown(slot, PAD_RIGHT_SHOULDER), 0);
}

}  // namespace
