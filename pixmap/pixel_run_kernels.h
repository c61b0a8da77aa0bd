#pragma once

#include <cstdint>

// The tight loops behind the common conversions, vectorised where the processor allows. Each
// handles any count, including 0, and reads and writes exactly the pixels it is given.

// RGBA8888 <-> BGRA8888: bytes 0 and 2 of every 4-byte pixel exchanged. src may equal dst.
void SwapRedBlueRun(const uint8_t* src, uint8_t* dst, int count);
// RGB888 (or BGR888 when bgr) to RGBA8888 with alpha 255.
void Expand24ToRGBARun(const uint8_t* src, uint8_t* dst, int count, bool bgr);
// RGBA8888 to RGB888 (or BGR888 when bgr), alpha dropped.
void PackRGBATo24Run(const uint8_t* src, uint8_t* dst, int count, bool bgr);
// One grey byte to (v, v, v, 255), or to (v, v, v, v) when alphaFromValue.
void ExpandGreyToRGBARun(const uint8_t* src, uint8_t* dst, int count, bool alphaFromValue);
// RGBA8888 to one byte (R + G + B) / 3, the fraction dropped.
void PackRGBAToGreyRun(const uint8_t* src, uint8_t* dst, int count);
