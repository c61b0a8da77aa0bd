#pragma once

#include <string>

// Windows names files in UTF-16; the engine's system paths are UTF-8 bytes.

// False for bytes that are not UTF-8, which then name no file rather than some other one.
bool WideFromUtf8(const std::string& text, std::wstring& wide);
std::string Utf8FromWide(const wchar_t* wide);
