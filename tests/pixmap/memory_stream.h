#pragma once

#include <cstdint>
#include <vector>

#include "core/stream.h"

// A readable stream over bytes in memory that records whether it was closed. Unseekable, it
// reports position -1 as streams without a position do.
class TMemoryStream : public TStream {
 public:
  explicit TMemoryStream(std::vector<uint8_t> bytes, bool seekable = true)
      : bytes_(std::move(bytes)), seekable_(seekable) {}

  int32_t Position() override { return seekable_ ? position_ : -1; }
  int32_t Length() override { return static_cast<int32_t>(bytes_.size()); }
  int AtEnd() override { return position_ == Length() ? 1 : 0; }
  int32_t SeekTo(int32_t pos) override;
  int32_t ReadSome(void* buf, int32_t count) override;
  void CloseIO() override { closed = true; }

  bool closed = false;

 private:
  std::vector<uint8_t> bytes_;
  bool seekable_;
  int32_t position_ = 0;
};
