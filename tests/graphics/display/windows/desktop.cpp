// The screen's device context copied into a bitmap of our own; the pointer set where the mouse
// would put it.
#include "../desktop.h"

#include <windows.h>

TRef<TPixmap> DesktopPicture(const std::string&) {
  const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  TRef<TPixmap> picture = AllocPixmap(width, height, PIXFMT_BGRA8888, 4);
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ previous = SelectObject(memory, bitmap);
  BOOL copied = BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
  SelectObject(memory, previous);
  // A negative height asks for the rows top first, as the pixmap holds them.
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  int rows =
      copied ? GetDIBits(memory, bitmap, 0, height, picture->pixels, &info, DIB_RGB_COLORS) : 0;
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  if (rows != height) return nullptr;
  return picture;
}

bool MoveSystemPointer(int32_t x, int32_t y) {
  return SetCursorPos(x, y) != 0;
}
