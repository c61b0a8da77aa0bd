#pragma once

#include <string>
#include <vector>

#include "platform/opengl.h"

// Stands in for a few OpenGL entry points of the test program: each call is forwarded to the
// real one and, while recording, written into a log. The texture size limit makes the proxy
// texture refuse anything larger, as a smaller implementation would.
struct TGLRecorder {
  bool recording = false;
  std::vector<std::string> calls;
  // Vertices sent since the last glBegin, and the counts of the finished primitives.
  int vertices = 0;
  std::vector<int> primitiveVertices;
  std::vector<std::pair<float, float>> lastVertices;
  // Largest side the proxy texture accepts; 0 means the implementation's own limit.
  int textureLimit = 0;
  // Sizes probed on the proxy texture, and sizes given to real textures per level.
  std::vector<std::string> proxySizes;
  std::vector<std::string> textureLevels;
  std::vector<std::string> uploads;

  void Start() {
    *this = TGLRecorder();
    recording = true;
  }
};

TGLRecorder& GLRecorder();

// Name of a capability or blend factor, for readable logs.
std::string GLName(GLenum value);
