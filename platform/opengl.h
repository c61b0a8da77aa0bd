#pragma once

// OpenGL's header as the engine includes it, with the few names past OpenGL 1.1 that the
// drawing code uses: Windows' gl.h stops at 1.1, though every driver the engine runs on has
// them. Functions past 1.1 are never linked; they are looked up in the driver at run time.
//
// Windows' gl.h includes <windows.h> unless the two macros its declarations need are defined
// already. Defining them keeps windows.h, and its macros that clash with the engine's own names
// (MK_LBUTTON, WHEEL_DELTA), out of the drawing code. A file that needs windows.h as well
// includes it first.
#if defined(_WIN32) && !defined(APIENTRY)
#define APIENTRY __stdcall
#define WINGDIAPI __declspec(dllimport)
#endif
#include <GL/gl.h>

#ifndef GL_CLAMP_TO_EDGE
#define GL_CLAMP_TO_EDGE 0x812F
#endif
