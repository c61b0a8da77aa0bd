#pragma once

#include <cstdint>
#include <span>

#include "core/byte_array.h"
#include "core/object.h"

// The eight raw operations every byte source or sink provides. Positions and counts are int32.
class TIO : public TObject {
 public:
  // 1 when Position() equals Length(), else 0.
  virtual int AtEnd();
  // -1 when the stream has no position (cannot seek).
  virtual int32_t Position();
  virtual int32_t Length();
  // Returns the new position, or -1 when the stream cannot seek.
  virtual int32_t SeekTo(int32_t pos);
  virtual void FlushWrites();
  virtual void CloseIO();
  // Reads up to count bytes and returns how many were read (0 at the end).
  virtual int32_t ReadSome(void* buf, int32_t count);
  // Writes up to count bytes and returns how many were written.
  virtual int32_t WriteSome(const void* buf, int32_t count);
};

// A byte stream: block, little-endian typed, 8-bit text and object access over the raw
// operations. Destroying a stream does not close it; whoever opened it calls CloseIO().
class TStream : public TIO {
 public:
  // Reads count bytes; stops quietly at the end of the stream and still returns count.
  // Throws TStreamReadException when a read delivers nothing before the end.
  virtual int32_t ReadBlock(void* buf, int32_t count);
  // Writes count bytes; throws TStreamWriteException when a write makes no progress.
  virtual int32_t WriteBlock(const void* buf, int32_t count);
  // Reads and discards up to count bytes (fewer at the end); returns count.
  virtual int32_t SkipAhead(int32_t count);

  // Typed access, little-endian. Reads past the end give zero for the missing bytes.
  virtual int32_t ReadUInt8();
  virtual void WriteUInt8(int32_t value);
  virtual int32_t ReadUInt16();
  virtual void WriteUInt16(int32_t value);
  virtual int32_t ReadInt32();
  virtual void WriteInt32(int32_t value);
  virtual int64_t ReadInt64();
  virtual void WriteInt64(int64_t value);
  virtual float ReadFloat32();
  virtual void WriteFloat32(float value);
  virtual double ReadFloat64();
  virtual void WriteFloat64(double value);

  // A line ends at LF or a 0 byte; CR bytes are dropped. Empty at the end of the stream.
  virtual TString ReadTextLine();
  // The text's bytes and CR LF; 1 when everything was written, else 0.
  virtual int WriteTextLine(const TString& text);
  // count bytes as characters; bytes missing at the end read as character 0.
  virtual TString ReadChars(int32_t count);
  virtual void WriteChars(const TString& text);

  // Plain streams carry no objects: these throw the texts "Unable to read object" and
  // "Unable to write object".
  virtual TRef<TObject> DecodeObject();
  virtual void EncodeObject(const TRef<TObject>& object);
};

// Stream failures, thrown by value and caught as TStreamException (or any TObject).
class TStreamException : public TObject {
 public:
  TString ToString() const override;
};

class TStreamReadException : public TStreamException {
 public:
  TString ToString() const override;  // "Error reading from stream"
};

class TStreamWriteException : public TStreamException {
 public:
  TString ToString() const override;  // "Error writing to stream"
};

// Data on a stream that cannot be what it claims (a size larger than the stream can hold, a
// reference to nothing, a record cut short). It is a read failure, so decoders that treat
// stream errors as "not my format" treat it the same way.
class TStreamFormatException : public TStreamReadException {
 public:
  explicit TStreamFormatException(TString message) : message_(std::move(message)) {}
  TString ToString() const override { return message_; }
  const TString& Message() const { return message_; }

 private:
  TString message_;
};

// Forwards to an inner stream (null after construction) everything except the block, skip and
// 64-bit operations, which keep the TStream behaviour over the forwarded raw operations.
class TStreamWrapper : public TStream {
 public:
  int AtEnd() override;
  int32_t Position() override;
  int32_t Length() override;
  int32_t SeekTo(int32_t pos) override;
  void FlushWrites() override;
  void CloseIO() override;
  int32_t ReadSome(void* buf, int32_t count) override;
  int32_t WriteSome(const void* buf, int32_t count) override;

  int32_t ReadUInt8() override;
  void WriteUInt8(int32_t value) override;
  int32_t ReadUInt16() override;
  void WriteUInt16(int32_t value) override;
  int32_t ReadInt32() override;
  void WriteInt32(int32_t value) override;
  float ReadFloat32() override;
  void WriteFloat32(float value) override;
  double ReadFloat64() override;
  void WriteFloat64(double value) override;

  TString ReadTextLine() override;
  int WriteTextLine(const TString& text) override;
  TString ReadChars(int32_t count) override;
  void WriteChars(const TString& text) override;

  TRef<TObject> DecodeObject() override;
  void EncodeObject(const TRef<TObject>& object) override;

  // Holds the given stream (may be null) and drops the previous one.
  virtual void SetInner(const TRef<TStream>& stream);
  const TRef<TStream>& Inner() const { return inner_; }

 private:
  TRef<TStream> inner_;
};

// A wrapper whose CloseIO() lets go of the inner stream without closing it.
class TStreamStream : public TStreamWrapper {
 public:
  void CloseIO() override;
  static TRef<TStreamStream> FromStream(const TRef<TStream>& stream);
};

// A protocol factory. Constructing one (with MakeRef) links it at the head of the process-wide
// list, so the newest factory is asked first; factories stay registered for the life of the
// program.
class TStreamFactory : public TObject {
 public:
  TStreamFactory();
  // url is what the caller passed; protocol is the lower-cased text before the first "::" and
  // path the text after it (both empty when url is not a string). Null when not accepted.
  virtual TRef<TStream> TryOpen(const TRef<TObject>& url, const TString& protocol,
                                const TString& path, int readable, int writeable) = 0;
  const TRef<TStreamFactory>& Next() const { return next_; }

 private:
  TRef<TStreamFactory> next_;
};

// The newest registered factory (null when none); follow Next() for the older ones.
TRef<TStreamFactory> FirstStreamFactory();

// Resolves a URL into an open stream: a stream (wrapped so that closing the result leaves it
// open), a file path, or protocol "::" path answered by a factory. Null when nothing opens.
TRef<TStream> OpenUrlStream(const TRef<TObject>& url, int readable, int writeable);
TRef<TStream> OpenUrlStream(const TString& url, int readable, int writeable);
TRef<TStream> OpenForReading(const TRef<TObject>& url);
TRef<TStream> OpenForReading(const TString& url);
TRef<TStream> OpenForWriting(const TRef<TObject>& url);
TRef<TStream> OpenForWriting(const TString& url);

// Stream operations as free functions taking the stream first.
int AtEnd(const TRef<TStream>& stream);
int32_t Position(const TRef<TStream>& stream);
int32_t Length(const TRef<TStream>& stream);
int32_t SeekTo(const TRef<TStream>& stream, int32_t pos);
void FlushWrites(const TRef<TStream>& stream);
void CloseIO(const TRef<TStream>& stream);
int32_t ReadUInt8(const TRef<TStream>& stream);
void WriteUInt8(const TRef<TStream>& stream, int32_t value);
int32_t ReadUInt16(const TRef<TStream>& stream);
void WriteUInt16(const TRef<TStream>& stream, int32_t value);
int32_t ReadInt32(const TRef<TStream>& stream);
void WriteInt32(const TRef<TStream>& stream, int32_t value);
int64_t ReadInt64(const TRef<TStream>& stream);
void WriteInt64(const TRef<TStream>& stream, int64_t value);
float ReadFloat32(const TRef<TStream>& stream);
void WriteFloat32(const TRef<TStream>& stream, float value);
double ReadFloat64(const TRef<TStream>& stream);
void WriteFloat64(const TRef<TStream>& stream, double value);
TString ReadTextLine(const TRef<TStream>& stream);
int WriteTextLine(const TRef<TStream>& stream, const TString& text);
TString ReadChars(const TRef<TStream>& stream, int32_t count);
void WriteChars(const TRef<TStream>& stream, const TString& text);

// Guards for sizes and counts read from untrusted data. CheckStreamCanHold throws a
// TStreamFormatException when bytes is negative or, on a stream that knows its position and
// length, more than the stream still holds. ReadBlockExactly reads count bytes or throws a
// TStreamFormatException when the stream ends first.
void CheckStreamCanHold(TStream& stream, int64_t bytes);
void ReadBlockExactly(TStream& stream, void* buf, int32_t count);

// Whole-stream helpers; each closes the stream it opened. LoadBytes and LoadText throw a
// TStreamReadException when the URL does not open, SaveBytes and SaveText a
// TStreamWriteException.
TByteArray LoadBytes(const TRef<TObject>& url);
TByteArray LoadBytes(const TString& url);
void SaveBytes(std::span<const uint8_t> bytes, const TRef<TObject>& url);
void SaveBytes(std::span<const uint8_t> bytes, const TString& url);
TString LoadText(const TRef<TObject>& url);
TString LoadText(const TString& url);
// The whole file as text, or fallback when it is missing or cannot be read; never throws, and
// writes no warning: a missing file is the usual first run (no saved score yet).
TString LoadText(const TRef<TObject>& url, const TString& fallback);
TString LoadText(const TString& url, const TString& fallback);
void SaveText(const TString& text, const TRef<TObject>& url);
void SaveText(const TString& text, const TString& url);
// Null when the URL does not open; otherwise the stream's DecodeObject().
TRef<TObject> LoadObjectFile(const TRef<TObject>& url);
TRef<TObject> LoadObjectFile(const TString& url);
// Does nothing when the URL does not open.
void SaveObjectFile(const TRef<TObject>& object, const TRef<TObject>& url);
void SaveObjectFile(const TRef<TObject>& object, const TString& url);

// Copies until the source is at its end, chunk bytes at a time. Neither stream is closed.
void PumpStream(const TRef<TStream>& from, const TRef<TStream>& to, int32_t chunk);
// Copies exactly count bytes, chunk bytes at a time. Neither stream is closed.
void PumpBytes(const TRef<TStream>& from, const TRef<TStream>& to, int32_t count, int32_t chunk);

// The path with the letter case found on disk ("/" separators); empty when nothing matches.
TString MatchFileCase(const TString& path);
