#pragma once

// Everything a game needs from the engine. A game's main hands its game function to RunEngine:
//
//   #include <quorvex/quorvex.h>
//
//   void Game() {
//     OpenGraphics(640, 480, 0, 60, 0);  // depth 0: a window
//     while (!KeyWasHit(KEY_ESCAPE)) {
//       DrawString(Str("Hello"), 10, 10);
//       FlipGraphics(-1);
//       ClearGraphics();
//     }
//   }
//
//   int main(int argc, char** argv) { return RunEngine(argc, argv, Game); }
//
// docs/api.md lists every function below by module, with the conventions they share.

// Objects, strings, errors, the application, warnings.
#include "core/application.h"
#include "core/exceptions.h"
#include "core/format_string.h"
#include "core/object.h"
#include "core/text.h"
#include "core/warning.h"

// Streams, object streams, banks, lists, files and folders.
#include "core/bank.h"
#include "core/bank_stream.h"
#include "core/data.h"
#include "core/data_stream.h"
#include "core/file_system.h"
#include "core/list.h"
#include "core/stream.h"

// Random numbers.
#include "util/random.h"

// Input, time, events and hooks, requesters.
#include "system/date_text.h"
#include "system/event.h"
#include "system/gamepad.h"
#include "system/hooks.h"
#include "system/input.h"
#include "system/key_codes.h"
#include "system/requesters.h"
#include "system/system_driver.h"
#include "system/timer.h"

// Pixmaps: pictures in memory.
#include "pixmap/pixel_format.h"
#include "pixmap/pixmap.h"
#include "pixmap/pixmap_loader.h"
#include "pixmap/pixmap_mask.h"
#include "pixmap/pixmap_mirror.h"
#include "pixmap/pixmap_saver_png.h"
#include "pixmap/pixmap_scale.h"

// The display.
#include "graphics/current_graphics.h"
#include "graphics/graphics.h"
#include "graphics/open_graphics.h"

// 2D drawing, images, text, collision.
#include "render2d/collision.h"
#include "render2d/draw_primitives.h"
#include "render2d/draw_state.h"
#include "render2d/draw_state_scope.h"
#include "render2d/draw_text.h"
#include "render2d/image.h"
#include "render2d/image_drawing.h"
#include "render2d/image_font.h"
#include "render2d/image_functions.h"
#include "render2d/render_image.h"
#include "render2d/shader.h"

// Sound.
#include "audio/audio_driver.h"
#include "audio/audio_sample.h"
#include "audio/audio_sample_loader.h"
#include "audio/channel.h"
#include "audio/music_stream.h"
#include "audio/sound.h"

// The start call.
#include "engine/run_engine.h"
