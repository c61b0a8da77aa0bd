#pragma once

// Once-only module initialisers of this layer. Each first runs the initialisers of the modules
// it depends on, then its own body; a second call does nothing.
void InitImageModule();        // images
void InitImageFontModule();    // image fonts
void InitOutlineFontModule();  // outline fonts: the FreeType font loader
void InitDraw2DModule();       // 2D drawing
void InitGLVell2DModule();     // OpenGL 2D

// Shader 2D: the shader driver, installed after OpenGL 2D unless QUORVEX_2D_DRIVER=gl.
void InitShaderVell2DModule();
