#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include "platform/windows/stream_handle.h"

#include <windows.h>

bool StreamHandleLeadsSomewhere(void* handle) {
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return false;
  // FILE_TYPE_UNKNOWN is also the answer for a handle that is not open; only then is an error
  // left behind.
  SetLastError(NO_ERROR);
  return GetFileType(handle) != FILE_TYPE_UNKNOWN || GetLastError() == NO_ERROR;
}
