#pragma once

#include <cstdint>
#include <memory>

#include "platform/gl_context.h"
#include "platform/window.h"

// The native side of one OpenGL graphics context.
struct GLContextRecord {
  enum : int32_t {
    KIND_SHARED = 0,      // the hidden shared context
    KIND_ATTACHED = 1,    // in a caller's window
    KIND_WINDOWED = 2,    // own window with a caption
    KIND_FULLSCREEN = 3,  // own window covering the display
  };

  std::unique_ptr<GLContextRecord> nextRecord;  // the context list, newest first
  int32_t kind = KIND_SHARED;
  int32_t clientWidth = 0;
  int32_t clientHeight = 0;
  int32_t bitsPerPixel = 0;  // requested; 0 for windowed and attached
  int32_t refreshHertz = 0;  // requested; 0 for attached
  int32_t gfxFlags = 0;
  TWindowHandle windowHandle = 0;
  TPlatformWindow ownWindow;  // the window this layer made; empty for an attached one
  TGLContext renderContext;   // declared after the window, so it goes first
};
