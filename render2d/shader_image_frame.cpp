#include "render2d/shader_image_frame.h"

#include <utility>

#include "render2d/shader_vell2d_driver.h"

TShaderImageFrame::TShaderImageFrame(TShaderVell2DDriver& driver, TRef<TGLImageFrame> texture)
    : driver_(driver), texture_(std::move(texture)) {}

TShaderImageFrame::~TShaderImageFrame() {
  driver_.ForgetTexture(texture_->TextureName);
}

void TShaderImageFrame::RenderFrame(float x0, float y0, float x1, float y1, float tx, float ty) {
  driver_.EmitQuad(texture_.Get(), x0, y0, x1, y1, tx, ty);
}
