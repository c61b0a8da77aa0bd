#include "render2d/driver_choice.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "core/warning.h"

T2DDriverChoice Parse2DDriverChoice(const char* value) {
  if (value == nullptr || *value == '\0') return T2DDriverChoice::Default;
  const std::string_view text(value);
  if (text == "gl") return T2DDriverChoice::GL;
  if (text == "shader") return T2DDriverChoice::Shader;
  static bool warned = false;
  if (!warned) {
    warned = true;
    // Cut, so that a hostile value cannot flood the terminal.
    WriteWarning("QUORVEX_2D_DRIVER=\"" + std::string(text.substr(0, 64)) +
                 "\" names no 2D driver (gl or shader); using the default");
  }
  return T2DDriverChoice::Default;
}

T2DDriverChoice Environment2DDriverChoice() {
  return Parse2DDriverChoice(std::getenv("QUORVEX_2D_DRIVER"));
}
