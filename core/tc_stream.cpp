#include "core/tc_stream.h"

#include <algorithm>
#include <limits>
#include <string>

#include "core/file_system_backend.h"
#include "core/warning.h"

namespace {

// Positions and lengths are int32: a stream cannot address a byte at 2 GiB or beyond.
constexpr int64_t kLargestPosition = std::numeric_limits<int32_t>::max();

}  // namespace

TCStream::~TCStream() {
  CloseIO();
}

void TCStream::Switch(LastOp op) {
  if (last_ != LastOp::kNone && last_ != op) std::fseek(file_, 0, SEEK_CUR);
  last_ = op;
}

int32_t TCStream::SeekTo(int32_t pos) {
  if (!file_ || position_ < 0) return -1;
  std::fseek(file_, pos, SEEK_SET);
  last_ = LastOp::kNone;
  position_ = static_cast<int32_t>(std::ftell(file_));
  return position_;
}

void TCStream::FlushWrites() {
  if (file_) std::fflush(file_);
}

void TCStream::CloseIO() {
  if (!file_) return;
  FlushWrites();
  std::fclose(file_);
  position_ = 0;
  length_ = 0;
  file_ = nullptr;
  last_ = LastOp::kNone;
}

int32_t TCStream::ReadSome(void* buf, int32_t count) {
  // A file that grew past what a position can hold after it was opened reads as ending there.
  if (position_ >= 0)
    count = static_cast<int32_t>(std::min<int64_t>(count, kLargestPosition - position_));
  if (!file_ || count <= 0) return 0;
  Switch(LastOp::kRead);
  auto n = static_cast<int32_t>(std::fread(buf, 1, static_cast<size_t>(count), file_));
  if (position_ >= 0) position_ += n;
  return n;
}

int32_t TCStream::WriteSome(const void* buf, int32_t count) {
  // Nothing is written past what a position can hold, so a block write there fails.
  if (position_ >= 0)
    count = static_cast<int32_t>(std::min<int64_t>(count, kLargestPosition - position_));
  if (!file_ || count <= 0) return 0;
  Switch(LastOp::kWrite);
  auto n = static_cast<int32_t>(std::fwrite(buf, 1, static_cast<size_t>(count), file_));
  if (position_ >= 0) {
    position_ += n;
    if (position_ > length_) length_ = position_;
  }
  return n;
}

TRef<TCStream> TCStream::OpenPath(const TString& path, int readable, int writeable) {
  const char* cmode = "rb";
  int32_t mode = STREAM_MODE_READ;
  if (readable && writeable) {
    cmode = "r+b";
    mode = STREAM_MODE_READWRITE;
  } else if (writeable) {
    cmode = "wb";
    mode = STREAM_MODE_WRITE;
  }
  std::string name = StringToBytes(path);
  // A 0 byte would silently cut the name short and open some other file.
  if (name.find('\0') != std::string::npos) return nullptr;
  for (auto& c : name)
    if (c == '\\') c = '/';
  std::FILE* file = OpenFile(name, cmode);
  if (!file) return nullptr;
  if (const int64_t size = OpenFileSize(file); size > kLargestPosition) {
    std::fclose(file);
    WriteWarning("\"" + StringToBytes(CutForMessage(path)) + "\" not opened: it holds " +
                 std::to_string(size) + " bytes, and a stream reaches only the first 2 GiB");
    return nullptr;
  }
  return FromHandle(file, mode);
}

TRef<TCStream> TCStream::FromHandle(std::FILE* file, int32_t mode) {
  auto stream = MakeRef<TCStream>();
  stream->file_ = file;
  stream->mode_ = mode;
  int64_t start = 0;
  int64_t length = 0;
  // A pipe or terminal has no offset: the stream reports position -1 (cannot seek) and length
  // 0 for as long as it is open, so it is not taken to be at its end before reading.
  if (!FileOffsetAndLength(file, start, length)) {
    stream->position_ = -1;
    return stream;
  }
  // A length that does not fit would wrap round and the file would read short.
  if (start > kLargestPosition || length > kLargestPosition) {
    stream->file_ = nullptr;
    std::fclose(file);
    return nullptr;
  }
  stream->position_ = static_cast<int32_t>(start);
  stream->length_ = static_cast<int32_t>(length);
  return stream;
}
