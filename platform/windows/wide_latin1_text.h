#pragma once

#include <string>

#include "core/text.h"

// Engine text is Latin-1, and Latin-1's character codes are the first 256 of UTF-16: the text
// goes to Windows' wide (W) calls with each character's code as one UTF-16 unit. The 8-bit (A)
// calls would read the bytes in the system's code page, which garbles any character above 127
// on a system whose code page is not Latin-1.

// Each character as the UTF-16 unit of its code.
std::wstring Latin1ToWide(const TString& text);

// Up to the first 0 unit; a unit above 255, which Latin-1 has no character for, becomes "?".
TString WideToLatin1(const wchar_t* text);
