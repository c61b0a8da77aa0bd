/*
 * Checks the translation of USB keyboard usage ids into Windows virtual keys and PC scan codes. A
 * table of expected results drives one parameterised test, run once per row, and two plain tests
 * look at what single rows cannot show: that letters and digits do not share scan codes, and that
 * ids outside the known ranges yield no virtual key. The tests keep no state between them, so
 * their order does not matter.
 */
#include <gtest/gtest.h>

#include "platform/keyboard.h"

namespace {

struct KeyCase {
  const char* name;
  int32_t usage;
  // Matters for the keypad: usage 89 gives virtual key 0x61 (the digit 1) with Num Lock on and
  // 0x23 (End) with it off, while the scan code stays 0x4F.
  bool numLock;
  int32_t virtualKey;
  int32_t scanCode;
  // Tells apart keys that share a scan code: Return and KeypadEnter both have 0x1C and virtual key
  // 0x0D, and differ in this flag alone.
  bool extended;
};

// USB HID usage ids of the keyboard page, as SDL numbers its scancodes.
const KeyCase kKeys[] = {
    {"A", 4, true, 0x41, 0x1E, false},
    {"Q", 20, true, 0x51, 0x10, false},
    {"Z", 29, true, 0x5A, 0x2C, false},
    {"1", 30, true, 0x31, 0x02, false},
    {"9", 38, true, 0x39, 0x0A, false},
    {"0", 39, true, 0x30, 0x0B, false},
    {"Return", 40, true, 0x0D, 0x1C, false},
    {"Escape", 41, true, 27, 0x01, false},
    {"Backspace", 42, true, 0x08, 0x0E, false},
    {"Tab", 43, true, 0x09, 0x0F, false},
    {"Space", 44, true, 0x20, 0x39, false},
    {"Minus", 45, true, 0xBD, 0x0C, false},
    {"Grave", 53, true, 0xC0, 0x29, false},
    {"F1", 58, true, 0x70, 0x3B, false},
    {"F10", 67, true, 0x79, 0x44, false},
    {"F11", 68, true, 0x7A, 0x57, false},
    {"F12", 69, true, 0x7B, 0x58, false},
    {"F13", 104, true, 0x7C, 0x64, false},
    {"F24", 115, true, 0x87, 0x76, false},
    {"Insert", 73, true, 0x2D, 0x52, true},
    {"Home", 74, true, 0x24, 0x47, true},
    {"PageUp", 75, true, 0x21, 0x49, true},
    {"Delete", 76, true, 0x2E, 0x53, true},
    {"End", 77, true, 0x23, 0x4F, true},
    {"PageDown", 78, true, 0x22, 0x51, true},
    {"Right", 79, true, 0x27, 0x4D, true},
    {"Left", 80, true, 0x25, 0x4B, true},
    {"Down", 81, true, 0x28, 0x50, true},
    {"Up", 82, true, 0x26, 0x48, true},
    {"NumLock", 83, true, 0x90, 0x45, true},
    {"KeypadDivide", 84, true, 0x6F, 0x35, true},
    {"KeypadMultiply", 85, true, 0x6A, 0x37, false},
    {"KeypadMinus", 86, true, 0x6D, 0x4A, false},
    {"KeypadPlus", 87, true, 0x6B, 0x4E, false},
    {"KeypadEnter", 88, true, 0x0D, 0x1C, true},
    {"Keypad1", 89, true, 0x61, 0x4F, false},
    {"Keypad5", 93, true, 0x65, 0x4C, false},
    {"Keypad0", 98, true, 0x60, 0x52, false},
    {"KeypadPeriod", 99, true, 0x6E, 0x53, false},
    {"Keypad1NoNumLock", 89, false, 0x23, 0x4F, false},
    {"Keypad5NoNumLock", 93, false, 0x0C, 0x4C, false},
    {"Keypad8NoNumLock", 96, false, 0x26, 0x48, false},
    {"KeypadPeriodNoNumLock", 99, false, 0x2E, 0x53, false},
    {"LeftControl", 224, true, 0x11, 0x1D, false},
    {"LeftShift", 225, true, 0x10, 0x2A, false},
    {"LeftAlt", 226, true, 0x12, 0x38, false},
    {"LeftWindows", 227, true, 0x5B, 0x5B, true},
    {"RightControl", 228, true, 0x11, 0x1D, true},
    {"RightShift", 229, true, 0x10, 0x36, false},
    {"RightAlt", 230, true, 0x12, 0x38, true},
    {"RightWindows", 231, true, 0x5C, 0x5C, true},
    {"Application", 101, true, 0x5D, 0x5D, true},
    {"PrintScreen", 70, true, 0x2C, 0x37, true},
    {"Pause", 72, true, 0x13, 0x45, false},
    {"CapsLock", 57, true, 0x14, 0x3A, false},
};

class KeyTable : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyTable, MapsUsageToVirtualKeyAndScanCode) {
  const KeyCase& c = GetParam();
  TKeyCode code = KeyCodeForUsage(c.usage, c.numLock);
  EXPECT_EQ(code.VirtualKey, c.virtualKey);
  EXPECT_EQ(code.ScanCode, c.scanCode);
  EXPECT_EQ(code.Extended, c.extended);
}

// The prefix "Keys" registers these as "Keys/KeyTable", apart from the plain tests of the suite
// "KeyTable" below. Row names must be unique, so a key listed for both Num Lock states needs a
// second name, such as "Keypad1NoNumLock".
INSTANTIATE_TEST_SUITE_P(Keys, KeyTable, testing::ValuesIn(kKeys),
                         [](const testing::TestParamInfo<KeyCase>& p) {
                           return std::string(p.param.name);
                         });

TEST(KeyTable, EveryLetterAndDigitHasItsOwnScanCode) {
  bool seen[128] = {};
  // Usages 4 to 29 are the letters and 30 to 39 the digits, 36 keys in a row.
  for (int32_t usage = 4; usage <= 39; ++usage) {
    TKeyCode code = KeyCodeForUsage(usage);
    // These two bounds are ASSERTs because the scan code indexes the array below; going on after a
    // failure could reach outside its 128 entries.
    ASSERT_GT(code.ScanCode, 0) << usage;
    ASSERT_LT(code.ScanCode, 128) << usage;
    EXPECT_FALSE(seen[code.ScanCode]) << "scan code used twice: " << code.ScanCode;
    seen[code.ScanCode] = true;
  }
}

TEST(KeyTable, UnknownUsagesHaveNoCode) {
  // Mostly the neighbours of known ranges: 3 lies just before A (4), 116 just after F24 (115), and
  // 223 and 232 on either side of the modifiers 224 to 231. The values 400 and -1 lie outside a
  // byte.
  for (int32_t usage : {0, 1, 3, 116, 223, 232, 400, -1}) {
    EXPECT_EQ(KeyCodeForUsage(usage).VirtualKey, 0) << usage;
  }
}

}  // namespace
