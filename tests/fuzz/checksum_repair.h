#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Mutated Ogg pages and PNG chunks almost never keep a valid checksum, so the libraries would
// refuse them before decoding anything. These put right the checksum of every complete page or
// chunk, so that the fuzzer reaches the decoders behind the checks.

// Ogg pages: "OggS", 22 header bytes with the CRC at offset 22, a segment count and table, then
// the body. CRC-32 with polynomial 0x04C11DB7, not reflected, starting at 0.
inline void RepairOggPageChecksums(std::vector<uint8_t>& bytes) {
  const auto crc = [](const uint8_t* p, size_t n) {
    uint32_t c = 0;
    for (size_t i = 0; i < n; ++i) {
      c ^= uint32_t{p[i]} << 24;
      for (int k = 0; k < 8; ++k) c = (c & 0x80000000u) ? (c << 1) ^ 0x04C11DB7u : c << 1;
    }
    return c;
  };
  size_t at = 0;
  while (at + 27 <= bytes.size()) {
    uint8_t* page = bytes.data() + at;
    if (page[0] != 'O' || page[1] != 'g' || page[2] != 'g' || page[3] != 'S') {
      ++at;
      continue;
    }
    const size_t segments = page[26];
    size_t length = 27 + segments;
    if (at + length > bytes.size()) return;
    for (size_t i = 0; i < segments; ++i) length += page[27 + i];
    if (at + length > bytes.size()) return;
    for (int i = 22; i < 26; ++i) page[i] = 0;
    const uint32_t sum = crc(page, length);
    for (int i = 0; i < 4; ++i) page[22 + i] = static_cast<uint8_t>(sum >> (8 * i));
    at += length;
  }
}

// PNG chunks after the 8-byte signature: a big-endian length, 4 type bytes, the data, and the
// big-endian CRC-32 (reflected, polynomial 0xEDB88320) of type and data.
inline void RepairPngChunkChecksums(std::vector<uint8_t>& bytes) {
  const auto crc = [](const uint8_t* p, size_t n) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
      c ^= p[i];
      for (int k = 0; k < 8; ++k) c = (c & 1u) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
    }
    return c ^ 0xFFFFFFFFu;
  };
  size_t at = 8;
  while (at + 12 <= bytes.size()) {
    uint8_t* chunk = bytes.data() + at;
    const size_t length =
        size_t{chunk[0]} << 24 | size_t{chunk[1]} << 16 | size_t{chunk[2]} << 8 | size_t{chunk[3]};
    if (length > bytes.size() - at - 12) return;
    const uint32_t sum = crc(chunk + 4, length + 4);
    for (int i = 0; i < 4; ++i) chunk[8 + length + i] = static_cast<uint8_t>(sum >> (24 - 8 * i));
    at += 12 + length;
  }
}
