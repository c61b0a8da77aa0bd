#pragma once

#include "synth.h"

// "m.ogg": sixteen bars in A minor at 140 beats per minute (about 27.4 seconds), stereo, made
// to be played as an endless loop: the tails of the last bar ring on into the first.
LoopBuffer MakeMusicLoop();
