#pragma once

// Drawing in window pixels for code that draws without the 2D layer: between Enter and Leave
// one unit is one pixel of the viewport, with the origin at its top-left corner and y growing
// downwards. The caller's matrices and texture, enable and transform state come back on Leave.
void EnterPixelProjection();
void LeavePixelProjection();
