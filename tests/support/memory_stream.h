#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "core/stream.h"

// A stream over bytes in memory that counts how often it was closed. A write overwrites from the
// position on and grows the bytes past their end. Reads and writes may be capped, each call then
// handling at most that many bytes, so that callers meet short reads and short writes as real
// streams give them. Unseekable, it reports position -1 as streams without a position do.
class TMemoryStream : public TStream {
 public:
  explicit TMemoryStream(std::vector<uint8_t> bytes = {}, bool seekable = true)
      : bytes_(std::move(bytes)), seekable_(seekable) {}
  explicit TMemoryStream(std::string_view text, bool seekable = true)
      : TMemoryStream(std::vector<uint8_t>(text.begin(), text.end()), seekable) {}

  int32_t Position() override { return seekable_ ? position_ : -1; }
  int32_t Length() override { return static_cast<int32_t>(bytes_.size()); }
  int AtEnd() override { return position_ >= Length() ? 1 : 0; }
  int32_t SeekTo(int32_t pos) override;
  int32_t ReadSome(void* buf, int32_t count) override;
  int32_t WriteSome(const void* buf, int32_t count) override;
  void CloseIO() override { ++closes; }

  // Each later ReadSome or WriteSome handles at most bytes bytes.
  void CapReads(int32_t bytes) { readCap_ = bytes; }
  void CapWrites(int32_t bytes) { writeCap_ = bytes; }

  const std::vector<uint8_t>& Contents() const { return bytes_; }
  std::string Text() const { return std::string(bytes_.begin(), bytes_.end()); }

  int closes = 0;

 private:
  std::vector<uint8_t> bytes_;
  bool seekable_;
  int32_t position_ = 0;
  int32_t readCap_ = std::numeric_limits<int32_t>::max();
  int32_t writeCap_ = std::numeric_limits<int32_t>::max();
};
