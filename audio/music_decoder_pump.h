#pragma once

// Where the one-shot timer fires on the program's own thread (a page, which has no threads),
// the music decoder runs its passes from a chain of that timer, every 5 ms, instead of from a
// thread of its own. Elsewhere nothing changes. Called once as the audio module starts.
void InstallMusicDecoderPump();
