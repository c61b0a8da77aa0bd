/*
 * Makes event records and hands each to the hooks registered under one shared id. EmitNewEvent
 * builds a record and emits it in the same statement. AllocateEventHookId has to run before the id
 * is used, since EventHookId returns 0 until then. The name table serves to turn ids into text.
 */
#include "system/event.h"

#include "system/hooks.h"

namespace {

// Zero marks the id as not yet allocated.
int32_t eventHookId = 0;

struct NamedEvent {
  int32_t id;
  const char* name;
};

constexpr NamedEvent kEventNames[] = {
    {EVT_APP_SUSPEND, "AppSuspend"},
    {EVT_APP_RESUME, "AppResume"},
    {EVT_APP_TERMINATE, "AppTerminate"},
    {EVT_APP_OPEN_FILE, "AppOpenFile"},
    {EVT_KEY_DOWN, "KeyDown"},
    {EVT_KEY_UP, "KeyUp"},
    {EVT_KEY_CHAR, "KeyChar"},
    {EVT_KEY_REPEAT, "KeyRepeat"},
    {EVT_MOUSE_DOWN, "MouseDown"},
    {EVT_MOUSE_UP, "MouseUp"},
    {EVT_MOUSE_MOVE, "MouseMove"},
    {EVT_MOUSE_WHEEL, "MouseWheel"},
    {EVT_MOUSE_ENTER, "MouseEnter"},
    {EVT_MOUSE_LEAVE, "MouseLeave"},
    {EVT_TIMER_TICK, "TimerTick"},
    {EVT_GADGET_ACTION, "GadgetAction"},
    {EVT_GADGET_PAINT, "GadgetPaint"},
    {EVT_GADGET_SELECT, "GadgetSelect"},
    {EVT_GADGET_MENU, "GadgetMenu"},
    {EVT_GADGET_OPEN, "GadgetOpen"},
    {EVT_GADGET_CLOSE, "GadgetClose"},
    {EVT_GADGET_DONE, "GadgetDone"},
    {EVT_GADGET_LOST_FOCUS, "GadgetLostFocus"},
    {EVT_WINDOW_MOVE, "WindowMove"},
    {EVT_WINDOW_SIZE, "WindowSize"},
    {EVT_WINDOW_CLOSE, "WindowClose"},
    {EVT_WINDOW_ACTIVATE, "WindowActivate"},
    {EVT_WINDOW_ACCEPT, "WindowAccept"},
    {EVT_MENU_ACTION, "MenuAction"},
};

}  // namespace

TString EventName(int32_t id) {
  for (const auto& e : kEventNames)
    if (e.id == id) return Str(e.name);
  return TString();
}

TString TEvent::ToString() const {
  TString name = EventName(Id);
  // An id missing from the table is written in decimal, so 0x305 starts the text with "Unknown
  // Event, id=773".
  if (name.empty()) name = Str("Unknown Event, id=") + StringFromInt(Id);
  return name + Str(": data=") + StringFromInt(Data) + Str(", mods=") + StringFromInt(Mods) +
         Str(", x=") + StringFromInt(X) + Str(", y=") + StringFromInt(Y) + Str(", extra=\"") +
         UnboxString(Extra) + Str("\"");
}

void TEvent::Emit() {
  // The temporary reference holds the event until the hooks have run.
  FireHooks(EventHookId(), TRef<TObject>(this));
}

TRef<TEvent> TEvent::MakeEvent(int32_t id, TRef<TObject> source, int32_t data, int32_t mods,
                               int32_t x, int32_t y, TRef<TObject> extra) {
  auto e = MakeRef<TEvent>();
  e->Id = id;
  e->Source = std::move(source);
  e->Data = data;
  e->Mods = mods;
  e->X = x;
  e->Y = y;
  e->Extra = std::move(extra);
  return e;
}

int32_t EventHookId() {
  return eventHookId;
}

void AllocateEventHookId() {
  // Later calls keep the first id; a new one would cut off hooks already registered under the old.
  if (eventHookId == 0) eventHookId = NewHookId();
}

void EmitNewEvent(int32_t id, TRef<TObject> source, int32_t data, int32_t mods, int32_t x,
                  int32_t y, TRef<TObject> extra) {
  TEvent::MakeEvent(id, std::move(source), data, mods, x, y, std::move(extra))->Emit();
}
