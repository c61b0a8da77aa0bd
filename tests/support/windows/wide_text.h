#pragma once

#include <string>

// UTF-8 text, as the engine and its tests keep it, in the UTF-16 that Windows' calls take.
std::wstring WideText(const std::string& utf8);
