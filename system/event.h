#pragma once

#include <cstdint>

#include "core/object.h"

// Event ids; the high byte groups them (application, keyboard, mouse, timer, gadget, window,
// menu).
enum : int32_t {
  EVT_APP_SUSPEND = 0x101,
  EVT_APP_RESUME = 0x102,
  EVT_APP_TERMINATE = 0x103,
  EVT_APP_OPEN_FILE = 0x104,
  EVT_KEY_DOWN = 0x201,
  EVT_KEY_UP = 0x202,
  EVT_KEY_CHAR = 0x203,
  EVT_KEY_REPEAT = 0x204,
  EVT_MOUSE_DOWN = 0x401,
  EVT_MOUSE_UP = 0x402,
  EVT_MOUSE_MOVE = 0x403,
  EVT_MOUSE_WHEEL = 0x404,
  EVT_MOUSE_ENTER = 0x405,
  EVT_MOUSE_LEAVE = 0x406,
  EVT_TIMER_TICK = 0x801,
  EVT_GADGET_ACTION = 0x2001,
  EVT_GADGET_PAINT = 0x2002,
  EVT_GADGET_SELECT = 0x2003,
  EVT_GADGET_MENU = 0x2004,
  EVT_GADGET_OPEN = 0x2005,
  EVT_GADGET_CLOSE = 0x2006,
  EVT_GADGET_DONE = 0x2007,
  EVT_GADGET_LOST_FOCUS = 0x2008,
  EVT_WINDOW_MOVE = 0x4001,
  EVT_WINDOW_SIZE = 0x4002,
  EVT_WINDOW_CLOSE = 0x4003,
  EVT_WINDOW_ACTIVATE = 0x4004,
  EVT_WINDOW_ACCEPT = 0x4005,
  EVT_MENU_ACTION = 0x8001,
};

// Modifier bits of TEvent::Mods.
enum : int32_t { MODIFIER_SHIFT = 1, MODIFIER_CONTROL = 2, MODIFIER_ALT = 4, MODIFIER_SYSTEM = 8 };

// A record of something that happened. Events are not queued: one exists while the hooks of
// EventHookId run over it.
class TEvent : public TObject {
 public:
  int32_t Id = 0;
  TRef<TObject> Source;
  int32_t Data = 0;
  int32_t Mods = 0;
  int32_t X = 0;
  int32_t Y = 0;
  TRef<TObject> Extra;

  // For example: KeyDown: data=27, mods=0, x=0, y=0, extra=""
  TString ToString() const override;
  // Runs the hooks of EventHookId over this event.
  virtual void Emit();

  static TRef<TEvent> MakeEvent(int32_t id, TRef<TObject> source, int32_t data, int32_t mods,
                                int32_t x, int32_t y, TRef<TObject> extra);
};

// The name of an event id, or the empty text for an id without one.
TString EventName(int32_t id);

// The hook id on which every event is emitted; allocated once by the events module.
int32_t EventHookId();
void AllocateEventHookId();

void EmitNewEvent(int32_t id, TRef<TObject> source, int32_t data, int32_t mods, int32_t x,
                  int32_t y, TRef<TObject> extra);
