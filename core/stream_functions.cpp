/*
 * Offers the stream operations as free functions over a counted reference, each passing its
 * arguments on and handing back the stream's own result. Nothing is checked or cached here, so the
 * reference must not be null, and errors and limits are those of the stream behind it.
 */
#include "core/stream.h"

int AtEnd(const TRef<TStream>& stream) {
  return stream->AtEnd();
}
// A TCStream over a pipe answers -1 here for as long as it is open.
int32_t Position(const TRef<TStream>& stream) {
  return stream->Position();
}
int32_t Length(const TRef<TStream>& stream) {
  return stream->Length();
}
// A TCStream answers with the position reached, or -1 when it is closed or has no offset.
int32_t SeekTo(const TRef<TStream>& stream, int32_t pos) {
  return stream->SeekTo(pos);
}
void FlushWrites(const TRef<TStream>& stream) {
  stream->FlushWrites();
}
// On a TCStream this flushes before closing, and a second call does nothing.
void CloseIO(const TRef<TStream>& stream) {
  stream->CloseIO();
}
int32_t ReadUInt8(const TRef<TStream>& stream) {
  return stream->ReadUInt8();
}
void WriteUInt8(const TRef<TStream>& stream, int32_t value) {
  stream->WriteUInt8(value);
}
int32_t ReadUInt16(const TRef<TStream>& stream) {
  return stream->ReadUInt16();
}
void WriteUInt16(const TRef<TStream>& stream, int32_t value) {
  stream->WriteUInt16(value);
}
int32_t ReadInt32(const TRef<TStream>& stream) {
  return stream->ReadInt32();
}
void WriteInt32(const TRef<TStream>& stream, int32_t value) {
  stream->WriteInt32(value);
}
int64_t ReadInt64(const TRef<TStream>& stream) {
  return stream->ReadInt64();
}
void WriteInt64(const TRef<TStream>& stream, int64_t value) {
  stream->WriteInt64(value);
}
float ReadFloat32(const TRef<TStream>& stream) {
  return stream->ReadFloat32();
}
void WriteFloat32(const TRef<TStream>& stream, float value) {
  stream->WriteFloat32(value);
}
double ReadFloat64(const TRef<TStream>& stream) {
  return stream->ReadFloat64();
}
void WriteFloat64(const TRef<TStream>& stream, double value) {
  stream->WriteFloat64(value);
}
TString ReadTextLine(const TRef<TStream>& stream) {
  return stream->ReadTextLine();
}
int WriteTextLine(const TRef<TStream>& stream, const TString& text) {
  return stream->WriteTextLine(text);
}
TString ReadChars(const TRef<TStream>& stream, int32_t count) {
  return stream->ReadChars(count);
}
void WriteChars(const TRef<TStream>& stream, const TString& text) {
  stream->WriteChars(text);
}
