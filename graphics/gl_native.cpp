/*
 * Creates, selects and closes OpenGL contexts and their windows, and answers the messages of the
 * windows it makes. Each context shares with one hidden context, which is made before the first of
 * them and kept outside the context list. The list owns the other records, and the pointers handed
 * out stay valid until CloseNativeContext. Focus messages drive the display mode: a full-screen
 * window changes it on gaining the focus and restores it on losing the focus or being destroyed.
 * The shared state has no locking.
 */
#include "graphics/gl_native.h"

#include "core/application.h"
#include "core/exceptions.h"
#include "graphics/graphics.h"
#include "platform/keyboard.h"
#include "platform/messages.h"
#include "platform/opengl.h"
#include "platform/pointer.h"
#include "system/native_system.h"

namespace {

struct TNativeState {
  std::unique_ptr<GLContextRecord> shared;
  std::unique_ptr<GLContextRecord> contexts;  // head of the context list
  // Not owned: points into the context list, and null when none is selected. It does not follow
  // ToggleNativeSharedContext, which uses it to find the way back.
  GLContextRecord* current = nullptr;
  TWindowHandle fullScreenWindow = 0;
  // -1 matches neither interval, so the first swap sets one.
  int32_t swapIntervalCache = -1;
};

// Never destroyed: contexts may still be closed by exit handlers.
TNativeState& State() {
  static TNativeState* state = new TNativeState;
  return *state;
}

TGLBufferRequest FillPixelFormat(int32_t flags) {
  TGLBufferRequest request;
  request.DoubleBuffer = (flags & GFX_BACKBUFFER) != 0;
  request.Alpha = (flags & GFX_ALPHABUFFER) != 0;
  request.Depth = (flags & GFX_DEPTHBUFFER) != 0;
  request.Stencil = (flags & GFX_STENCILBUFFER) != 0;
  request.Accum = (flags & GFX_ACCUMBUFFER) != 0;
  return request;
}

// Finds nothing for the shared context's window, nor for a new window whose record is not linked
// yet; GLWindowProc then falls back to the default handling.
GLContextRecord* FindRecord(TWindowHandle window) {
  for (GLContextRecord* r = State().contexts.get(); r != nullptr; r = r->nextRecord.get()) {
    if (r->windowHandle == window) return r;
  }
  return nullptr;
}

GLContextRecord* LinkRecord(std::unique_ptr<GLContextRecord> record) {
  TNativeState& s = State();
  record->nextRecord = std::move(s.contexts);
  s.contexts = std::move(record);
  return s.contexts.get();
}

// Switches the display for a full-screen window that gains the focus. A refresh rate the
// display refuses falls back to the same mode at any rate, without waiting for the retrace.
void ChangeDisplayMode(const GLContextRecord& record) {
  TNativeState& s = State();
  TDisplayMode mode;
  mode.Width = record.clientWidth;
  mode.Height = record.clientHeight;
  mode.BitsPerPixel = record.bitsPerPixel;
  mode.Hertz = record.refreshHertz;
  int32_t interval = record.refreshHertz != 0 ? 1 : 0;
  bool changed = EnterFullScreenMode(record.windowHandle, mode);
  if (!changed && mode.Hertz != 0) {
    mode.Hertz = 0;
    changed = EnterFullScreenMode(record.windowHandle, mode);
    interval = 0;
  }
  if (!changed) throw TRuntimeException(Str("GLGraphicsDriver failed to set display mode"));
  // Set only after a successful change, so a refused mode leaves nothing to restore and the next
  // focus message tries again.
  s.fullScreenWindow = record.windowHandle;
  SetSwapInterval(interval);
}

void RestoreDesktopMode(TWindowHandle window) {
  TNativeState& s = State();
  // Only the window that changed the mode may restore it. A focus loss followed by destruction
  // therefore restores once, as the first pass clears fullScreenWindow.
  if (window != s.fullScreenWindow) return;
  LeaveFullScreenMode(window);
  MinimizePlatformWindow(window);
  SetSwapInterval(0);
  s.fullScreenWindow = 0;
}

}  // namespace

bool EnsureSharedGLContext() {
  TNativeState& s = State();
  if (s.shared) return true;
  if (!PlatformDisplayAvailable()) return false;
  auto record = std::make_unique<GLContextRecord>();
  RequestGLBuffers(FillPixelFormat(0));
  TWindowDesc desc;
  desc.Flags = WINDOW_FLAG_OPENGL | WINDOW_FLAG_BORDERLESS;
  record->ownWindow = TPlatformWindow(desc);
  record->windowHandle = record->ownWindow.Handle();
  if (record->ownWindow) record->renderContext = TGLContext(record->windowHandle, nullptr);
  if (!record->renderContext) {
    EndWithUncaughtError(Str("GLGraphicsDriver failed to create the shared OpenGL context"));
  }
  record->kind = GLContextRecord::KIND_SHARED;
  record->clientWidth = 1;
  record->clientHeight = 1;
  s.shared = std::move(record);
  return true;
}

GLContextRecord* CreateNativeContext(int32_t width, int32_t height, int32_t depth, int32_t hertz,
                                     int32_t flags) {
  if (!EnsureSharedGLContext()) return nullptr;
  auto record = std::make_unique<GLContextRecord>();
  TWindowDesc desc;
  desc.Title = ApplicationTitle();
  desc.Width = width;
  desc.Height = height;
  desc.Flags = WINDOW_FLAG_OPENGL;
  desc.Procedure = GLWindowProc;
  // The depth picks the kind: 800, 600, 0 gives a captioned window at (32, 32), while 800, 600, 32
  // gives a borderless full-screen one.
  if (depth != 0) {
    desc.Flags |= WINDOW_FLAG_BORDERLESS;
    record->kind = GLContextRecord::KIND_FULLSCREEN;
  } else {
    desc.X = 32;
    desc.Y = 32;
    record->kind = GLContextRecord::KIND_WINDOWED;
  }
  RequestGLBuffers(FillPixelFormat(flags));
  record->ownWindow = TPlatformWindow(desc);
  // Until the record is linked, an early return destroys it together with whatever window it
  // already owns.
  if (!record->ownWindow) return nullptr;
  record->windowHandle = record->ownWindow.Handle();
  record->renderContext = TGLContext(record->windowHandle, &State().shared->renderContext);
  if (!record->renderContext) return nullptr;
  record->clientWidth = width;
  record->clientHeight = height;
  record->bitsPerPixel = depth;
  record->refreshHertz = hertz;
  record->gfxFlags = flags;
  // Linked before the window is shown, so that GLWindowProc finds the record when the focus
  // message arrives.
  GLContextRecord* linked = LinkRecord(std::move(record));
  ShowPlatformWindow(linked->windowHandle);
  SetFocusWindow(linked->windowHandle);
  // Showing a new window gives it the focus at once, so a full-screen window has the display
  // mode it asked for before anyone draws or measures the retrace. The window system's own
  // report of the focus arrives later and finds the mode already set.
  if (linked->kind == GLContextRecord::KIND_FULLSCREEN) {
    try {
      SendWindowMessage(linked->windowHandle, WMSG_SET_FOCUS, 0, 0);
    } catch (...) {
      // The caller gets no pointer when the mode change fails, so the window and its record must
      // go before the error passes on.
      CloseNativeContext(linked);
      throw;
    }
  }
  return linked;
}

GLContextRecord* AttachNativeContext(TWindowHandle window, int32_t flags) {
  if (!EnsureSharedGLContext()) return nullptr;
  int32_t x = 0, y = 0, width = 0, height = 0;
  if (!PlatformWindowClientRect(window, x, y, width, height)) return nullptr;
  auto record = std::make_unique<GLContextRecord>();
  // No ownWindow is set, so closing this record later releases the context and leaves the caller's
  // window standing.
  record->renderContext = TGLContext(window, &State().shared->renderContext);
  if (!record->renderContext) return nullptr;
  record->kind = GLContextRecord::KIND_ATTACHED;
  record->clientWidth = width;
  record->clientHeight = height;
  record->gfxFlags = flags;
  record->windowHandle = window;
  return LinkRecord(std::move(record));
}

void NativeContextSettings(GLContextRecord* record, int32_t& width, int32_t& height, int32_t& depth,
                           int32_t& hertz, int32_t& flags) {
  if (record->kind == GLContextRecord::KIND_ATTACHED) {
    int32_t x = 0, y = 0;
    PlatformWindowClientRect(record->windowHandle, x, y, record->clientWidth, record->clientHeight);
  }
  width = record->clientWidth;
  height = record->clientHeight;
  depth = record->bitsPerPixel;
  hertz = record->refreshHertz;
  flags = record->gfxFlags;
}

void SelectNativeContext(GLContextRecord* record) {
  TNativeState& s = State();
  if (record == s.current) return;
  s.current = record;
  if (record != nullptr) {
    record->renderContext.MakeCurrent();
  } else {
    ClearCurrentGLContext();
  }
}

GLContextRecord* CurrentNativeContext() {
  return State().current;
}

void CloseNativeContext(GLContextRecord* record) {
  TNativeState& s = State();
  // link points at the owning pointer itself, the head or a nextRecord, so the record is cut out
  // the same way wherever it stands.
  std::unique_ptr<GLContextRecord>* link = &s.contexts;
  while (*link && link->get() != record) link = &(*link)->nextRecord;
  if (!*link) return;
  // Deselected before it is destroyed, so that s.current is not left pointing to a freed record.
  if (record == s.current) SelectNativeContext(nullptr);
  record->renderContext = TGLContext();
  // Destroying a full-screen window restores the desktop mode through GLWindowProc, which
  // still finds the record in the list.
  record->ownWindow.Reset();
  std::unique_ptr<GLContextRecord> unlinked = std::move(*link);
  *link = std::move(unlinked->nextRecord);
}

void SwapNativeBuffers(int32_t sync) {
  TNativeState& s = State();
  if (s.current == nullptr) return;
  int32_t interval = sync != 0 ? 1 : 0;
  if (interval != s.swapIntervalCache) {
    s.swapIntervalCache = interval;
    SetSwapInterval(interval);
  }
  SwapGLBuffers(s.current->windowHandle);
}

void FinishNativeFrame() {
  if (State().current != nullptr) glFinish();
}

TWindowHandle FullScreenGLWindow() {
  return State().fullScreenWindow;
}

void ToggleNativeSharedContext() {
  if (!EnsureSharedGLContext()) return;
  TNativeState& s = State();
  // The direction comes from which context is really current, so calls belong in pairs: with A
  // selected, the first goes to the shared context and the second back to A.
  if (!s.shared->renderContext.IsCurrent()) {
    s.shared->renderContext.MakeCurrent();
  } else if (s.current != nullptr) {
    s.current->renderContext.MakeCurrent();
  } else {
    ClearCurrentGLContext();
  }
}

void SetSwapInterval(int32_t interval) {
  SetGLSwapInterval(interval);
}

int32_t EnumerateDisplayModes(TDisplayMode* table, int32_t capacity) {
  int32_t count = 0;
  for (const TDisplayMode& mode : ListDisplayModes()) {
    if (count >= capacity) break;
    // Skipped modes do not use up a table slot, so the entries counted lie without gaps.
    if (mode.BitsPerPixel < 16) continue;
    table[count++] = mode;
  }
  return count;
}

// TranslateWindowMessage sees each message of a listed window before the switch does. In the
// switch, a return ends the handling here, while a break hands the message on to the default
// procedure.
int32_t GLWindowProc(TWindowHandle window, uint32_t message, uint32_t wParam, int32_t lParam) {
  GLContextRecord* record = FindRecord(window);
  if (record == nullptr) return DefaultWindowProcedure(window, message, wParam, lParam);
  TranslateWindowMessage(window, message, wParam, lParam, nullptr);
  TNativeState& s = State();
  switch (message) {
    case WMSG_SYS_COMMAND:
      // Answering 1 keeps screen saver and monitor power requests from the default handling.
      if (wParam == SYSCMD_SCREENSAVE || wParam == SYSCMD_MONITORPOWER) return 1;
      break;
    case WMSG_SYS_KEY_DOWN:
      // F4 alone goes on to the default procedure; the other system keys stop here.
      if (wParam != VKEY_F4) return 0;
      break;
    case WMSG_SET_FOCUS:
      if (record->kind == GLContextRecord::KIND_FULLSCREEN && window != s.fullScreenWindow) {
        ChangeDisplayMode(*record);
      }
      return 0;
    case WMSG_KILL_FOCUS:
    case WMSG_DESTROY:
      RestoreDesktopMode(window);
      return 0;
    // A close request does not destroy the window; that happens through CloseNativeContext.
    case WMSG_CLOSE:
    case WMSG_PAINT:
      return 0;
    case WMSG_LBUTTON_DOWN:
    case WMSG_RBUTTON_DOWN:
    case WMSG_MBUTTON_DOWN:
      // Capture lets a drag that leaves the window still report its release here; it is not used
      // while a window is full-screen.
      if (s.fullScreenWindow == 0) CapturePointer(window);
      return 0;
    case WMSG_LBUTTON_UP:
    case WMSG_RBUTTON_UP:
    case WMSG_MBUTTON_UP:
      if (s.fullScreenWindow == 0) ReleasePointerCapture();
      return 0;
    default:
      break;
  }
  return DefaultWindowProcedure(window, message, wParam, lParam);
}
