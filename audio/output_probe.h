#pragma once

// Looks once whether a streaming output can be created on this system; the answer decides
// whether the streaming-output driver is registered.
void ProbeAudioOutput();
// What the probe found; false before it ran.
bool StreamingOutputFound();
