#include "render2d/gl_image_frame.h"

#include <algorithm>

#include "core/exceptions.h"
#include "graphics/gl_graphics_driver.h"
#include "graphics/gl_texture.h"
#include "graphics/open_graphics.h"
#include "pixmap/pixmap_scale.h"
#include "platform/opengl.h"
#include "render2d/gl_render_state.h"
#include "render2d/vell2d_driver.h"

namespace {

GLuint CreateTexture(int32_t width, int32_t height, int32_t flags) {
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  const bool mip = (flags & IMAGE_MIPCHAIN) != 0;
  if ((flags & IMAGE_SMOOTH) != 0) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    mip ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  } else {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    mip ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST);
  }
  // OpenGL ES 2.0 takes only the unsized format that matches the pixels' own.
  const GLint format = CurrentContextIsGLES() ? GL_RGBA : GL_RGBA8;
  for (GLint level = 0;; ++level) {
    glTexImage2D(GL_TEXTURE_2D, level, format, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    if (!mip || (width == 1 && height == 1)) break;
    if (width > 1) width /= 2;
    if (height > 1) height /= 2;
  }
  return name;
}

// The pixmap with its rows one after the other, as OpenGL ES 2.0 reads them: it has no unpack
// row length to skip a gap after each row.
TRef<TPixmap> WithoutRowGaps(const TRef<TPixmap>& pixmap) {
  if (pixmap->pitch == pixmap->width * PIXFMT_BYTES[pixmap->format]) return pixmap;
  TRef<TPixmap> rows = TPixmap::Allocate(pixmap->width, pixmap->height, pixmap->format, 1);
  rows->PasteFrom(pixmap, 0, 0);
  return rows;
}

// Fills the bound texture from a PIXFMT_RGBA8888 pixmap, and its reduced copies when asked.
void UploadTexture(TRef<TPixmap> pixmap, int32_t flags) {
  const bool es = CurrentContextIsGLES();
  for (GLint level = 0;; ++level) {
    if (es)
      pixmap = WithoutRowGaps(pixmap);
    else
      glPixelStorei(GL_UNPACK_ROW_LENGTH, pixmap->pitch / PIXFMT_BYTES[pixmap->format]);
    glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, pixmap->width, pixmap->height, GL_RGBA,
                    GL_UNSIGNED_BYTE, pixmap->pixels);
    if ((flags & IMAGE_MIPCHAIN) == 0) break;
    const int32_t w = pixmap->width, h = pixmap->height;
    if (w == 1 && h == 1) break;
    pixmap = ScalePixmap(pixmap, w > 1 ? w / 2 : w, h > 1 ? h / 2 : h);
  }
  if (!es) glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

// The picture at the top-left of a texture-sized pixmap, its last column and row repeated once
// into the padding.
TRef<TPixmap> PadToTexture(const TRef<TPixmap>& pixmap, int32_t w, int32_t h, int32_t tw,
                           int32_t th) {
  TRef<TPixmap> padded = TPixmap::Allocate(tw, th, PIXFMT_RGBA8888, 4);
  if (w == 0 || h == 0) {
    // An empty picture has no edge to repeat.
    padded->FillPixels(0);
    return padded;
  }
  padded->PasteFrom(pixmap, 0, 0);
  // Linear filtering at the picture's edge reads at most one texel beyond it, so one repeated
  // column and row are enough.
  if (w < tw) padded->PasteFrom(pixmap->SubWindow(w - 1, 0, 1, h), w, 0);
  if (h < th) {
    padded->PasteFrom(pixmap->SubWindow(0, h - 1, w, 1), 0, h);
    if (w < tw) padded->PasteFrom(pixmap->SubWindow(w - 1, h - 1, 1, 1), w, h);
  }
  return padded;
}

}  // namespace

TGLImageFrame::TGLImageFrame() : ContextSeq(ContextGeneration()) {}

TGLImageFrame::~TGLImageFrame() {
  if (ContextSeq == 0) return;
  TRef<TGLGraphicsDriver> gl = GetGLGraphicsDriver();
  gl->ToggleSharedContext();
  const GLuint name = TextureName;
  glDeleteTextures(1, &name);
  gl->ToggleSharedContext();
  // The name may be reused by the next glGenTextures. Without this, BindTextureCached would take
  // the new texture for the old one and skip the bind.
  ForgetBoundTexture(name);
  ContextSeq = 0;
}

void TGLImageFrame::RenderFrame(float x0, float y0, float x1, float y1, float tx, float ty) {
  const TGLRenderState& s = GLRenderState();
  // Must come before glBegin, since OpenGL allows no binding or enabling between glBegin and
  // glEnd.
  EnableTexturing(TextureName);
  glBegin(GL_QUADS);
  glTexCoord2f(U0, V0);
  EmitVertex(s, x0, y0, tx, ty);
  glTexCoord2f(U1, V0);
  EmitVertex(s, x1, y0, tx, ty);
  glTexCoord2f(U1, V1);
  EmitVertex(s, x1, y1, tx, ty);
  glTexCoord2f(U0, V1);
  EmitVertex(s, x0, y1, tx, ty);
  glEnd();
}

TRef<TGLImageFrame> TGLImageFrame::BuildFromPixmap(const TRef<TPixmap>& pixmap, int32_t flags) {
  int32_t tw = pixmap->width, th = pixmap->height;
  FitTextureSize(tw, th);
  const int32_t w = std::min(pixmap->width, tw);
  const int32_t h = std::min(pixmap->height, th);
  TRef<TPixmap> picture = pixmap;
  if (w != pixmap->width || h != pixmap->height) picture = ScalePixmap(pixmap, w, h);
  TRef<TPixmap> source;
  if (w < tw || h < th) {
    source = PadToTexture(picture, w, h, tw, th);
  } else if (picture->format != PIXFMT_RGBA8888) {
    source = picture->ToFormat(PIXFMT_RGBA8888);
  } else {
    source = picture;
  }
  const GLuint name = CreateTexture(tw, th, flags);
  UploadTexture(source, flags);
  auto frame = MakeRef<TGLImageFrame>();
  frame->TextureName = name;
  frame->TextureWidth = tw;
  frame->TextureHeight = th;
  frame->U1 = static_cast<float>(w) / static_cast<float>(tw);
  frame->V1 = static_cast<float>(h) / static_cast<float>(th);
  return frame;
}

TRef<TGLImageFrame> TGLImageFrame::BuildTarget(const TRef<TPixmap>& pixmap, int32_t flags) {
  return BuildFromPixmap(pixmap, flags & ~IMAGE_MIPCHAIN);
}
