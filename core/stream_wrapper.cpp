/*
 * Forwards stream calls to an inner stream, so that a derived class overrides only what it
 * changes. SetInner has to supply that stream before any other call, since no forwarder tests for
 * null. TStreamStream is such a class: it differs in how it closes.
 */
#include "core/stream.h"

int TStreamWrapper::AtEnd() {
  return inner_->AtEnd();
}
int32_t TStreamWrapper::Position() {
  return inner_->Position();
}
int32_t TStreamWrapper::Length() {
  return inner_->Length();
}
int32_t TStreamWrapper::SeekTo(int32_t pos) {
  return inner_->SeekTo(pos);
}
void TStreamWrapper::FlushWrites() {
  inner_->FlushWrites();
}
void TStreamWrapper::CloseIO() {
  inner_->CloseIO();
}
// The wrapper keeps no position or buffer of its own, so a read here moves the inner stream for
// everyone who shares it.
int32_t TStreamWrapper::ReadSome(void* buf, int32_t count) {
  return inner_->ReadSome(buf, count);
}
int32_t TStreamWrapper::WriteSome(const void* buf, int32_t count) {
  return inner_->WriteSome(buf, count);
}

// Typed values go to the inner stream's own methods instead of being rebuilt from ReadSome, so any
// format of its own is kept.
int32_t TStreamWrapper::ReadUInt8() {
  return inner_->ReadUInt8();
}
void TStreamWrapper::WriteUInt8(int32_t value) {
  inner_->WriteUInt8(value);
}
int32_t TStreamWrapper::ReadUInt16() {
  return inner_->ReadUInt16();
}
void TStreamWrapper::WriteUInt16(int32_t value) {
  inner_->WriteUInt16(value);
}
int32_t TStreamWrapper::ReadInt32() {
  return inner_->ReadInt32();
}
void TStreamWrapper::WriteInt32(int32_t value) {
  inner_->WriteInt32(value);
}
float TStreamWrapper::ReadFloat32() {
  return inner_->ReadFloat32();
}
void TStreamWrapper::WriteFloat32(float value) {
  inner_->WriteFloat32(value);
}
double TStreamWrapper::ReadFloat64() {
  return inner_->ReadFloat64();
}
void TStreamWrapper::WriteFloat64(double value) {
  inner_->WriteFloat64(value);
}

TString TStreamWrapper::ReadTextLine() {
  return inner_->ReadTextLine();
}
int TStreamWrapper::WriteTextLine(const TString& text) {
  return inner_->WriteTextLine(text);
}
TString TStreamWrapper::ReadChars(int32_t count) {
  return inner_->ReadChars(count);
}
void TStreamWrapper::WriteChars(const TString& text) {
  inner_->WriteChars(text);
}

TRef<TObject> TStreamWrapper::DecodeObject() {
  return inner_->DecodeObject();
}
void TStreamWrapper::EncodeObject(const TRef<TObject>& object) {
  inner_->EncodeObject(object);
}

// The previous inner stream is released, not closed.
void TStreamWrapper::SetInner(const TRef<TStream>& stream) {
  inner_ = stream;
}

// Lets go of the inner stream without closing it, as others may still use it. Closing twice is
// harmless, but reads, writes and seeks must not follow.
void TStreamStream::CloseIO() {
  SetInner(nullptr);
}

TRef<TStreamStream> TStreamStream::FromStream(const TRef<TStream>& stream) {
  auto wrapper = MakeRef<TStreamStream>();
  wrapper->SetInner(stream);
  return wrapper;
}
