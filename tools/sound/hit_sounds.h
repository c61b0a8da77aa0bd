#pragma once

#include "synth.h"

// "1.ogg": a short bright two-note chime for touching a green item.
LoopBuffer MakeBlip();

// "2.ogg": a lower, duller buzz for touching a red item.
LoopBuffer MakeBuzz();
