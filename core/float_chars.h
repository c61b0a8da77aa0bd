#pragma once

#include <charconv>

// Floats to and from text as <charconv> writes and reads them: the shortest text that reads back
// as the same float, or fixed notation with the decimals asked for; decimal and exponent forms,
// inf and nan read, a plus sign, spaces and hexadecimal not. Standard libraries without
// <charconv>'s floats (Emscripten's libc++) get the same results through printf and strtof.
std::to_chars_result FloatToChars(char* first, char* last, float value);
std::to_chars_result FloatToCharsFixed(char* first, char* last, float value, int digits);
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value);
