#pragma once

// ALSA writes a dozen lines to standard error for each device it fails to open, as on a machine
// without sound hardware. Installs a handler that drops them, when libasound can be loaded; the
// engine reports a missing sound output its own way. Called before SDL starts its audio.
void QuietAlsaErrors();
