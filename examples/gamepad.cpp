// Gamepads: the first connected pad's sticks, triggers and buttons drawn as they move, and the
// eight slots with the pads in them; pads can be plugged in and pulled out while it runs. With
// no pad, the keyboard stands in as games often let it: the arrow keys are the left stick,
// Space is A, Return is Start, Z and C are the triggers. Escape ends the program.
#include <quorvex/quorvex.h>

#include <cstdint>

// What the player does this frame, from a pad or from the keyboard.
struct Controls {
  float axes[PAD_AXES] = {};
  bool buttons[PAD_BUTTONS] = {};
};

Controls FromPad(int32_t pad) {
  Controls c;
  for (int32_t a = 0; a < PAD_AXES; ++a) c.axes[a] = PadAxis(pad, a);
  for (int32_t b = 0; b < PAD_BUTTONS; ++b) c.buttons[b] = PadButtonIsDown(pad, b) != 0;
  return c;
}

Controls FromKeyboard() {
  Controls c;
  c.axes[PAD_LEFT_X] = static_cast<float>(KeyIsDown(KEY_RIGHT) - KeyIsDown(KEY_LEFT));
  c.axes[PAD_LEFT_Y] = static_cast<float>(KeyIsDown(KEY_DOWN) - KeyIsDown(KEY_UP));
  // A diagonal goes as far as a stick can, not further than straight.
  if (c.axes[PAD_LEFT_X] != 0 && c.axes[PAD_LEFT_Y] != 0) {
    c.axes[PAD_LEFT_X] *= 0.7071f;
    c.axes[PAD_LEFT_Y] *= 0.7071f;
  }
  c.axes[PAD_LEFT_TRIGGER] = static_cast<float>(KeyIsDown(KEY_Z));
  c.axes[PAD_RIGHT_TRIGGER] = static_cast<float>(KeyIsDown(KEY_C));
  c.buttons[PAD_A] = KeyIsDown(KEY_SPACE) != 0;
  c.buttons[PAD_START] = KeyIsDown(KEY_RETURN) != 0;
  return c;
}

// A stick's travel as a grey disc and its position as a yellow dot; y runs downwards.
void DrawStick(const char* label, float cx, float cy, float x, float y) {
  SetDrawColor(255, 255, 255);
  DrawString(Str(label), cx - StringWidth(Str(label)) / 2.0f, cy + 70);
  SetDrawColor(70, 70, 70);
  DrawFilledOval(cx - 60, cy - 60, 120, 120);
  SetDrawColor(255, 220, 0);
  DrawFilledOval(cx + x * 50 - 8, cy + y * 50 - 8, 16, 16);
}

// A trigger fills its bar from the bottom.
void DrawTrigger(const char* label, float x, float amount) {
  SetDrawColor(255, 255, 255);
  DrawString(Str(label), x + 15 - StringWidth(Str(label)) / 2.0f, 270);
  SetDrawColor(70, 70, 70);
  DrawFilledRect(x, 140, 30, 120);
  SetDrawColor(255, 140, 0);
  DrawFilledRect(x, 260 - amount * 120, 30, amount * 120);
}

void Gamepad() {
  SetApplicationTitle(Str("gamepad example"));
  if (OpenGraphics(640, 480, 0, 60, 0) == nullptr) ThrowText(Str("Cannot open a window"));
  SetClearColor(0, 0, 40);
  const char* const names[PAD_BUTTONS] = {"A",  "B",  "X",  "Y",  "Bk", "Gd", "St", "LS",
                                          "RS", "LB", "RB", "Up", "Dn", "Lt", "Rt"};

  while (!KeyWasHit(KEY_ESCAPE) && !AppTerminateRequested()) {
    int32_t pad = -1;
    for (int32_t slot = PAD_SLOTS - 1; slot >= 0; --slot)
      if (GamepadConnected(slot)) pad = slot;
    const Controls c = pad >= 0 ? FromPad(pad) : FromKeyboard();

    ClearGraphics();
    SetDrawColor(255, 255, 255);
    DrawString(Str("Pads connected: ") + StringFromInt(GamepadCount()), 20, 20);
    DrawString(pad >= 0 ? Str("Pad ") + StringFromInt(pad) + Str(": ") + GamepadName(pad)
                        : Str("No pad: arrows, Space, Return, Z and C stand in"),
               20, 44);
    DrawStick("Left stick", 160, 200, c.axes[PAD_LEFT_X], c.axes[PAD_LEFT_Y]);
    DrawStick("Right stick", 360, 200, c.axes[PAD_RIGHT_X], c.axes[PAD_RIGHT_Y]);
    DrawTrigger("LT", 490, c.axes[PAD_LEFT_TRIGGER]);
    DrawTrigger("RT", 540, c.axes[PAD_RIGHT_TRIGGER]);
    for (int32_t b = 0; b < PAD_BUTTONS; ++b) {
      const float x = 40 + b * 38.0f;
      if (c.buttons[b]) {
        SetDrawColor(0, 220, 0);
      } else {
        SetDrawColor(70, 70, 70);
      }
      DrawFilledRect(x, 320, 30, 30);
      SetDrawColor(255, 255, 255);
      DrawString(Str(names[b]), x + 15 - StringWidth(Str(names[b])) / 2.0f, 356);
    }
    // The slots: a filled box where a pad is.
    DrawString(Str("Slots"), 20, 412);
    for (int32_t slot = 0; slot < PAD_SLOTS; ++slot) {
      if (GamepadConnected(slot)) {
        SetDrawColor(0, 220, 0);
      } else {
        SetDrawColor(70, 70, 70);
      }
      DrawFilledRect(80 + slot * 24.0f, 410, 18, 18);
    }
    FlipGraphics(-1);
  }
}

int main(int argc, char** argv) {
  return RunEngine(argc, argv, Gamepad);
}
