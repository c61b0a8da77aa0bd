/*
 * Turns a USB HID usage id into the virtual key, scan code and extended flag of a PC key.
 * KeyCodeForUsage computes the regular runs (letters, digits, function keys) from the offset
 * within the run, with small tables where scan codes are irregular. Keypad digits and the decimal
 * key also depend on Num Lock, and what remains is looked up row by row in kRows.
 */
#include <array>

#include "platform/keyboard.h"

// Physical keys by USB HID usage id (keyboard page) to PC virtual-key and set-1 scan codes.
namespace {

struct TKeyRow {
  int32_t Usage;
  int32_t VirtualKey;
  int32_t ScanCode;
  bool Extended;
};

// Virtual-key codes needed by the table that keyboard.h does not name.
constexpr int32_t kOemSemicolon = 0xBA, kOemPlus = 0xBB, kOemComma = 0xBC, kOemMinus = 0xBD,
                  kOemPeriod = 0xBE, kOemSlash = 0xBF, kOemGrave = 0xC0, kOemOpen = 0xDB,
                  kOemBackslash = 0xDC, kOemClose = 0xDD, kOemQuote = 0xDE, kOem102 = 0xE2;
constexpr int32_t kSeparator = 0x6C;
constexpr int32_t kVolumeMute = 0xAD, kVolumeDown = 0xAE, kVolumeUp = 0xAF, kMediaNext = 0xB0,
                  kMediaPrevious = 0xB1, kMediaStop = 0xB2, kMediaPlay = 0xB3;

// Letters A-Z (usages 4-29) in alphabetical order.
constexpr std::array<int32_t, 26> kLetterScans = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

// F13-F24 (usages 104-115).
constexpr std::array<int32_t, 12> kHighFunctionScans = {0x64, 0x65, 0x66, 0x67, 0x68, 0x69,
                                                        0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x76};

// Each usage has one row and none falls in a range handled earlier, so row order does not matter.
// Different usages may share codes: both Enter keys give VKEY_RETURN with 0x1C, and the extended
// flag alone tells the keypad's (88) from the main one (40).
constexpr TKeyRow kRows[] = {
    {40, VKEY_RETURN, 0x1C, false},   {41, VKEY_ESCAPE, 0x01, false},
    {42, VKEY_BACK, 0x0E, false},     {43, VKEY_TAB, 0x0F, false},
    {44, VKEY_SPACE, 0x39, false},    {45, kOemMinus, 0x0C, false},
    {46, kOemPlus, 0x0D, false},      {47, kOemOpen, 0x1A, false},
    {48, kOemClose, 0x1B, false},     {49, kOemBackslash, 0x2B, false},
    {50, kOemBackslash, 0x2B, false},  // the ISO key left of Enter
    {51, kOemSemicolon, 0x27, false}, {52, kOemQuote, 0x28, false},
    {53, kOemGrave, 0x29, false},     {54, kOemComma, 0x33, false},
    {55, kOemPeriod, 0x34, false},    {56, kOemSlash, 0x35, false},
    {57, VKEY_CAPITAL, 0x3A, false},  {70, VKEY_SNAPSHOT, 0x37, true},
    {71, VKEY_SCROLL, 0x46, false},   {72, VKEY_PAUSE, 0x45, false},
    {73, VKEY_INSERT, 0x52, true},    {74, VKEY_HOME, 0x47, true},
    {75, VKEY_PRIOR, 0x49, true},     {76, VKEY_DELETE, 0x53, true},
    {77, VKEY_END, 0x4F, true},       {78, VKEY_NEXT, 0x51, true},
    {79, VKEY_RIGHT, 0x4D, true},     {80, VKEY_LEFT, 0x4B, true},
    {81, VKEY_DOWN, 0x50, true},      {82, VKEY_UP, 0x48, true},
    {83, VKEY_NUMLOCK, 0x45, true},   {84, VKEY_DIVIDE, 0x35, true},
    {85, VKEY_MULTIPLY, 0x37, false}, {86, VKEY_SUBTRACT, 0x4A, false},
    {87, VKEY_ADD, 0x4E, false},      {88, VKEY_RETURN, 0x1C, true},
    {100, kOem102, 0x56, false},      {101, VKEY_APPS, 0x5D, true},
    {127, kVolumeMute, 0x20, true},   {128, kVolumeUp, 0x30, true},
    {129, kVolumeDown, 0x2E, true},   {133, kSeparator, 0x7E, false},
    {224, VKEY_CONTROL, 0x1D, false}, {225, VKEY_SHIFT, 0x2A, false},
    {226, VKEY_MENU, 0x38, false},    {227, VKEY_LWIN, 0x5B, true},
    {228, VKEY_CONTROL, 0x1D, true},  {229, VKEY_SHIFT, 0x36, false},
    {230, VKEY_MENU, 0x38, true},     {231, VKEY_RWIN, 0x5C, true},
    {258, kMediaNext, 0x19, true},    {259, kMediaPrevious, 0x10, true},
    {260, kMediaStop, 0x24, true},    {261, kMediaPlay, 0x22, true},
    {262, kVolumeMute, 0x20, true},
};

// Keypad 1-9 and 0 (usages 89-98): the number, its scan code, and the navigation key it is
// while Num Lock is off.
struct TKeypadRow {
  int32_t Number;
  int32_t ScanCode;
  int32_t Navigation;
};
// Indexed by usage - 89, so the rows must stay in usage order, with 0 last.
constexpr std::array<TKeypadRow, 10> kKeypad = {{{1, 0x4F, VKEY_END},
                                                 {2, 0x50, VKEY_DOWN},
                                                 {3, 0x51, VKEY_NEXT},
                                                 {4, 0x4B, VKEY_LEFT},
                                                 {5, 0x4C, VKEY_CLEAR},
                                                 {6, 0x4D, VKEY_RIGHT},
                                                 {7, 0x47, VKEY_HOME},
                                                 {8, 0x48, VKEY_UP},
                                                 {9, 0x49, VKEY_PRIOR},
                                                 {0, 0x52, VKEY_INSERT}}};

}  // namespace

TKeyCode KeyCodeForUsage(int32_t usage, bool numLock) {
  if (usage >= 4 && usage <= 29) {
    // Usage 29 gives VKEY_A + 25 = 0x5A, the letter Z, with the last scan code, 0x2C.
    return TKeyCode{VKEY_A + (usage - 4), kLetterScans[usage - 4], false};
  }
  if (usage >= 30 && usage <= 39) {
    // Usages run 1-9 then 0; so do the scan codes 0x02-0x0B.
    int32_t digit = usage == 39 ? 0 : usage - 29;
    // Usage 30 gives key 0x31 with scan 0x02; usage 39 gives key 0x30 with scan 0x0B.
    return TKeyCode{VKEY_0 + digit, 0x02 + (usage - 30), false};
  }
  if (usage >= 58 && usage <= 69) {
    int32_t n = usage - 58;  // F1 = 0
    // The scan codes jump after F10: usage 67 (n = 9) gives 0x44, while usage 68 (n = 10) gives
    // 0x57.
    return TKeyCode{VKEY_F1 + n, n < 10 ? 0x3B + n : 0x57 + (n - 10), false};
  }
  if (usage >= 104 && usage <= 115) {
    return TKeyCode{VKEY_F1 + 12 + (usage - 104), kHighFunctionScans[usage - 104], false};
  }
  if (usage >= 89 && usage <= 98) {
    const TKeypadRow& k = kKeypad[usage - 89];
    // Num Lock changes the virtual key but not the scan code. Usage 98 is VKEY_NUMPAD0 or
    // VKEY_INSERT, both with 0x52 and not extended, which keeps it apart from the separate Insert
    // key (usage 73), whose flag is set.
    return TKeyCode{numLock ? VKEY_NUMPAD0 + k.Number : k.Navigation, k.ScanCode, false};
  }
  if (usage == 99) return TKeyCode{numLock ? VKEY_DECIMAL : VKEY_DELETE, 0x53, false};
  for (const TKeyRow& row : kRows) {
    if (row.Usage == usage) return TKeyCode{row.VirtualKey, row.ScanCode, row.Extended};
  }
  // An unlisted usage yields virtual key 0, meaning no code.
  return TKeyCode{};
}
