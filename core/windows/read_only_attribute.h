#pragma once

#include <string>

// Sets or clears the read-only attribute of a path whose attributes are `attributes`, keeping
// the others.
void SetReadOnlyAttribute(const std::wstring& path, unsigned long attributes, bool readOnly);
