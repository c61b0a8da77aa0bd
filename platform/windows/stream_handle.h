#pragma once

// For platform/windows sources: whether a standard handle (a HANDLE, given as void* so that
// this header needs no <windows.h>) leads somewhere: a console, a file, a pipe or a device. Not
// when it is null, INVALID_HANDLE_VALUE or no longer open, as a GUI program's are when it was
// started without them.
bool StreamHandleLeadsSomewhere(void* handle);
