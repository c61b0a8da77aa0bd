#pragma once

#include <cstdint>
#include <cstdio>

#include "core/stream.h"

// Open modes of a TCStream.
constexpr int32_t STREAM_MODE_READ = 1;
constexpr int32_t STREAM_MODE_WRITE = 2;
constexpr int32_t STREAM_MODE_READWRITE = 3;

// A stream over a file opened with the C library. The stream owns the file: CloseIO() closes
// it, and a stream destroyed while still open closes it too, so no handle leaks.
class TCStream : public TStream {
 public:
  TCStream() = default;
  TCStream(const TCStream&) = delete;
  TCStream& operator=(const TCStream&) = delete;
  ~TCStream() override;

  int32_t Position() override { return position_; }
  int32_t Length() override { return length_; }
  int32_t SeekTo(int32_t pos) override;
  void FlushWrites() override;
  void CloseIO() override;
  int32_t ReadSome(void* buf, int32_t count) override;
  int32_t WriteSome(const void* buf, int32_t count) override;

  int32_t Mode() const { return mode_; }
  bool IsOpen() const { return file_ != nullptr; }

  // Both flags: "r+b" (mode 3); only writeable: "wb" (mode 2, creates or truncates); otherwise
  // "rb" (mode 1). "\" counts as "/". Null when the file cannot be opened, and, with a
  // warning naming the file, when it holds 2 GiB or more, which positions cannot address.
  static TRef<TCStream> OpenPath(const TString& path, int readable, int writeable);
  // Takes ownership of an open file; the position is the file's current offset, or -1 for a
  // file that has none (a pipe), which then cannot seek. Null, with the file closed, when its
  // offset or length is 2 GiB or more.
  static TRef<TCStream> FromHandle(std::FILE* file, int32_t mode);

 private:
  // The C library needs a seek between a read and a following write (and the other way).
  enum class LastOp { kNone, kRead, kWrite };
  void Switch(LastOp op);

  int32_t position_ = 0;
  int32_t length_ = 0;
  std::FILE* file_ = nullptr;
  int32_t mode_ = 0;
  LastOp last_ = LastOp::kNone;
};
