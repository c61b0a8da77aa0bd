#pragma once

// Which 2D driver QUORVEX_2D_DRIVER forces, so that a game can be run on either without being
// rebuilt.
enum class T2DDriverChoice {
  Default,  // unset, empty or unknown: the driver the start-up installs
  GL,       // "gl": the OpenGL 1.1 driver
  Shader,   // "shader": the shader driver
};

// The choice a value of the variable names (null: unset). An unknown value writes one warning
// naming it, the first time, and answers Default.
T2DDriverChoice Parse2DDriverChoice(const char* value);

// The choice of this process's QUORVEX_2D_DRIVER.
T2DDriverChoice Environment2DDriverChoice();
