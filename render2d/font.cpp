/*
 * Keeps the process-wide chain of font loaders and asks them in turn for a font.
 */
#include "render2d/font.h"

namespace {

TRef<TFontLoader>& LoaderList() {
  static TRef<TFontLoader> head;
  return head;
}

}  // namespace

float TFont::Kerning(int32_t, int32_t) {
  return 0.0f;
}

void RegisterFontLoader(const TRef<TFontLoader>& loader) {
  TRef<TFontLoader>& head = LoaderList();
  for (TFontLoader* l = head.Get(); l != nullptr; l = l->next.Get()) {
    // Linking a loader in twice would overwrite its next and could close the chain into a loop
    // that never ends.
    if (l == loader.Get()) return;
  }
  loader->next = head;
  head = loader;
}

TRef<TFont> LoadFontThroughLoaders(const TRef<TObject>& url, float size, int32_t style) {
  for (TFontLoader* l = LoaderList().Get(); l != nullptr; l = l->next.Get()) {
    if (TRef<TFont> font = l->TryLoadFont(url, size, style)) return font;
  }
  return nullptr;
}
