// Builds a PNG from a picture drawn in text (see picture.txt), so that the examples' pictures
// live in the repository as text. Usage: png_from_text picture.txt picture.png
#include <quorvex/quorvex.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

// Each character of the kept rows becomes one pixel, and the first row sets the width for all:
// after a first row of 4, "RG" is filled up with two black pixels and a row of 6 loses its last
// two.
void Convert() {
  const std::vector<TString>& args = CommandArguments();
  // The program's own name counts as the first of the three.
  if (args.size() != 3) ThrowText(Str("usage: png_from_text picture.txt picture.png"));
  std::ifstream in(StringToBytes(args[1]));
  std::vector<std::string> rows;
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') rows.push_back(line);
  // A file that did not open ends up here too, as it yields no lines.
  if (rows.empty()) ThrowText(Str("no picture in ") + args[1]);
  TRef<TPixmap> picture = AllocPixmap(static_cast<int>(rows[0].size()),
                                      static_cast<int>(rows.size()), PIXFMT_RGBA8888, 4);
  for (size_t y = 0; y < rows.size(); ++y) {
    for (size_t x = 0; x < rows[0].size(); ++x) {
      const char c = x < rows[y].size() ? rows[y][x] : '.';
      // Characters without a colour of their own, '.' included, become opaque black.
      const uint32_t argb = c == 'R'   ? 0xFFFF0000
                            : c == 'G' ? 0xFF00FF00
                            : c == 'B' ? 0xFF0000FF
                            : c == 'W' ? 0xFFFFFFFF
                            : c == 'M' ? 0xFFFF00FF
                                       : 0xFF000000;
      SetPixmapPixel(picture, static_cast<int>(x), static_cast<int>(y), argb);
    }
  }
  if (!SavePixmapPNG(picture, args[2])) ThrowText(Str("cannot write ") + args[2]);
}

int main(int argc, char** argv) {
  // An error thrown by Convert reaches the handlers in RunProcess.
  return RunEngine(argc, argv, Convert);
}
