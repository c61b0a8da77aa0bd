#include "core/tc_stream.h"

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
  if (!file_ || count <= 0) return 0;
  Switch(LastOp::kRead);
  auto n = static_cast<int32_t>(std::fread(buf, 1, static_cast<size_t>(count), file_));
  if (position_ >= 0) position_ += n;
  return n;
}

int32_t TCStream::WriteSome(const void* buf, int32_t count) {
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
  std::FILE* file = std::fopen(name.c_str(), cmode);
  if (!file) return nullptr;
  return FromHandle(file, mode);
}

TRef<TCStream> TCStream::FromHandle(std::FILE* file, int32_t mode) {
  auto stream = MakeRef<TCStream>();
  stream->file_ = file;
  stream->mode_ = mode;
  long start = std::ftell(file);
  stream->position_ = static_cast<int32_t>(start);
  // A pipe or terminal has no offset: the stream reports position -1 (cannot seek) and length
  // 0 for as long as it is open, so it is not taken to be at its end before reading.
  if (start < 0) {
    stream->position_ = -1;
    return stream;
  }
  std::fseek(file, 0, SEEK_END);
  stream->length_ = static_cast<int32_t>(std::ftell(file));
  std::fseek(file, start, SEEK_SET);
  return stream;
}
