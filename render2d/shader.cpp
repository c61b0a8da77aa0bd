#include "render2d/shader.h"

#include <algorithm>
#include <string>

#include "core/exceptions.h"
#include "core/stream.h"
#include "core/warning.h"
#include "render2d/vell2d_graphics.h"

namespace {

// The current 2D driver if it has shaders; otherwise null after one warning for the process.
TVell2DDriver* ShaderDriverFor(const char* call) {
  TVell2DDriver& driver = DrawDriverFor(call);
  if (driver.HasShaders()) return &driver;
  static bool warned = false;
  if (!warned) {
    warned = true;
    WriteWarning(std::string(call) +
                 ": the OpenGL 1.1 2D driver is fixed-function and has no shaders; drawing goes "
                 "on without one");
  }
  return nullptr;
}

// A shader of the source built by the driver; null and the message when it does not build.
TRef<TShader> Build(TVell2DDriver& driver, std::string source, std::string& error) {
  auto shader = MakeRef<TShader>();
  shader->Source = std::move(source);
  if (!driver.BuildShader(*shader, error)) return nullptr;
  return shader;
}

TShader& Checked(const TRef<TShader>& shader, const char* call) {
  if (shader == nullptr) throw TRuntimeException(Str(call) + Str(": the shader is null"));
  return *shader;
}

void SetFloats(const TRef<TShader>& shader, const TString& name, const float* values,
               int32_t count) {
  TShader& s = Checked(shader, "SetShaderFloat");
  const std::string key = StringToBytes(name);
  auto it = std::find_if(s.Floats.begin(), s.Floats.end(),
                         [&](const TShader::TFloatUniform& u) { return u.Name == key; });
  if (it == s.Floats.end()) {
    s.Floats.push_back({});
    it = s.Floats.end() - 1;
    it->Name = key;
  }
  std::copy(values, values + count, it->Values);
  it->Count = count;
  if (TRef<TVell2DDriver> driver = CurrentDrawDriver()) driver->ApplyShaderUniforms(s);
}

}  // namespace

TString TShader::ToString() const {
  return Str("Shader");
}

TRef<TShader> CreateShader(const TString& source) {
  TVell2DDriver* driver = ShaderDriverFor("CreateShader");
  if (driver == nullptr) return nullptr;
  std::string error;
  TRef<TShader> shader = Build(*driver, StringToBytes(source), error);
  if (shader == nullptr) WriteWarning("CreateShader: the shader does not build: " + error);
  return shader;
}

TRef<TShader> LoadShader(const TRef<TObject>& url) {
  TVell2DDriver* driver = ShaderDriverFor("LoadShader");
  if (driver == nullptr) return nullptr;
  TByteArray bytes;
  try {
    bytes = LoadBytes(url);
  } catch (const TStreamException&) {
    WarnLoadFailed("shader", url, WhyUrlDidNotOpen(url));
    return nullptr;
  }
  std::string error;
  TRef<TShader> shader =
      Build(*driver, std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
  if (shader == nullptr) WarnLoadFailed("shader", url, "it does not build: " + error);
  return shader;
}

TRef<TShader> LoadShader(const TString& url) {
  return LoadShader(BoxString(url));
}

void SetDrawShader(const TRef<TShader>& shader) {
  TVell2DGraphics& g = DrawGraphicsFor("SetDrawShader");
  g.Shader = shader;
  DrawDriverFor("SetDrawShader").ApplyShader(shader);
}

TRef<TShader> DrawShader() {
  return DrawGraphicsFor("DrawShader").Shader;
}

void SetShaderFloat(const TRef<TShader>& shader, const TString& name, float x) {
  const float v[] = {x};
  SetFloats(shader, name, v, 1);
}

void SetShaderFloat(const TRef<TShader>& shader, const TString& name, float x, float y) {
  const float v[] = {x, y};
  SetFloats(shader, name, v, 2);
}

void SetShaderFloat(const TRef<TShader>& shader, const TString& name, float x, float y, float z) {
  const float v[] = {x, y, z};
  SetFloats(shader, name, v, 3);
}

void SetShaderFloat(const TRef<TShader>& shader, const TString& name, float x, float y, float z,
                    float w) {
  const float v[] = {x, y, z, w};
  SetFloats(shader, name, v, 4);
}

void SetShaderImage(const TRef<TShader>& shader, const TString& name, const TRef<TImage>& image) {
  TShader& s = Checked(shader, "SetShaderImage");
  const std::string key = StringToBytes(name);
  auto it = std::find_if(s.Images.begin(), s.Images.end(),
                         [&](const auto& entry) { return entry.first == key; });
  if (it != s.Images.end()) {
    it->second = image;
  } else if (static_cast<int32_t>(s.Images.size()) < kMaxShaderImages) {
    s.Images.emplace_back(key, image);
  } else {
    throw TRuntimeException(Str("SetShaderImage: a shader takes at most ") +
                            StringFromInt(kMaxShaderImages) + Str(" images"));
  }
  if (TRef<TVell2DDriver> driver = CurrentDrawDriver()) driver->ApplyShaderUniforms(s);
}
