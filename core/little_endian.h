#pragma once

#include <cstddef>
#include <cstdint>

// Little-endian byte order independent of the host's, for streams, banks and object records.
template <class U>
U LoadLittle(const uint8_t* bytes) {
  U value = 0;
  for (size_t i = 0; i < sizeof(U); ++i) value |= static_cast<U>(bytes[i]) << (8 * i);
  return value;
}

template <class U>
void StoreLittle(uint8_t* bytes, U value) {
  for (size_t i = 0; i < sizeof(U); ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}
