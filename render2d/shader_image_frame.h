#pragma once

#include <cstdint>

#include "render2d/gl_image_frame.h"
#include "render2d/image_frame.h"

class TShaderVell2DDriver;

// A frame of the shader 2D driver. Its texture is made and padded exactly as the OpenGL 2D
// driver's, so both filter and repeat edges alike; drawing puts a textured quad in the batch.
class TShaderImageFrame : public TImageFrame {
 public:
  TShaderImageFrame(TShaderVell2DDriver& driver, TRef<TGLImageFrame> texture);
  // Draws what is batched over the texture before it goes.
  ~TShaderImageFrame() override;
  TShaderImageFrame(const TShaderImageFrame&) = delete;
  TShaderImageFrame& operator=(const TShaderImageFrame&) = delete;

  void RenderFrame(float x0, float y0, float x1, float y1, float tx, float ty) override;

  const TRef<TGLImageFrame>& Texture() const { return texture_; }

 private:
  TShaderVell2DDriver& driver_;
  TRef<TGLImageFrame> texture_;
};
