#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include "core/windows/read_only_attribute.h"

#include <windows.h>

void SetReadOnlyAttribute(const std::wstring& path, unsigned long attributes, bool readOnly) {
  // "Normal" means no other attribute and is refused beside one.
  DWORD kept = attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_NORMAL);
  if (readOnly) kept |= FILE_ATTRIBUTE_READONLY;
  SetFileAttributesW(path.c_str(), kept ? kept : FILE_ATTRIBUTE_NORMAL);
}
