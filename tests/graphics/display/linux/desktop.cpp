// ImageMagick reads the X server's root window; xdotool moves the X pointer.
#include "../desktop.h"

#include <cstdlib>
#include <filesystem>

#include "pixmap/modules.h"
#include "pixmap/pixmap_loader.h"

TRef<TPixmap> DesktopPicture(const std::string& name) {
  const std::filesystem::path file = std::filesystem::current_path() / (name + ".png");
  const std::string command = "import -window root " + file.string();
  // The picture goes into the current directory under the given name. A non-zero exit status
  // returns null before the load, so a file left by an earlier run is not taken for a new picture.
  if (std::system(command.c_str()) != 0) return nullptr;
  InitPixmapModule();
  return LoadPixmapFrom(Str(file.string()));
}

bool MoveSystemPointer(int32_t x, int32_t y) {
  const std::string command = "xdotool mousemove " + std::to_string(x) + " " + std::to_string(y);
  return std::system(command.c_str()) == 0;
}
