#pragma once

#include <cstdint>

// The process-wide pseudo-random generator: a multiplicative linear congruential generator
// (modulus 2^31 - 1, multiplier 48271). Every run starts from the seed 4660 unless the
// application calls SeedRandom. Main thread only; not locked.

// A float in [0, 1); one step of the generator.
float RandomFloat();

// A double in [0, 1); two steps.
double RandomUnitDouble();

// A double between a and b in either order, the lower end included; two steps.
double RandomDouble(double a, double b);

// An integer between a and b in either order, both ends included; two steps.
int32_t RandomInt(int32_t a, int32_t b);

// Sets the state to seed AND 0x7FFFFFFF; 0 and 2147483647, which the generator can never
// leave or reach, become 4660.
void SeedRandom(int32_t seed);

// The current state; passing it back to SeedRandom resumes the same sequence.
int32_t RandomSeed();
