#include "core/data_stream.h"

#include "core/little_endian.h"

namespace {

constexpr int32_t kNullTag = 0;
constexpr int32_t kBackReferenceTag = 255;
constexpr int32_t kMaxTypeTags = 254;

[[noreturn]] void Malformed(const TString& what) {
  throw TStreamFormatException(Str("Malformed object stream: ") + what);
}

// Counts one level of object nesting for as long as it lives.
class NestingGuard {
 public:
  explicit NestingGuard(int& nesting) : nesting_(nesting) {
    if (++nesting_ > TDataStream::kMaxNesting) {
      --nesting_;
      Malformed(Str("objects nested more than ") + StringFromInt(TDataStream::kMaxNesting) +
                Str(" deep"));
    }
  }
  NestingGuard(const NestingGuard&) = delete;
  NestingGuard& operator=(const NestingGuard&) = delete;
  ~NestingGuard() { --nesting_; }

 private:
  int& nesting_;
};

}  // namespace

TDataStream::TDataStream() : objectTable_(256) {}

TRef<TDataStream> TDataStream::FromStream(const TRef<TStream>& stream) {
  auto data = MakeRef<TDataStream>();
  data->SetInner(stream);
  return data;
}

void TDataStream::EncodeObject(const TRef<TObject>& object) {
  auto data = object.As<TData>();
  if (!data) {
    WriteUInt8(kNullTag);
    return;
  }
  if (auto known = objectIds_.find(object); known != objectIds_.end()) {
    WriteUInt8(kBackReferenceTag);
    WriteInt32(known->second->Id());
    return;
  }
  TRef<TDataType> type = data->GetDataType();
  TString name = type->TypeId();
  if (auto tag = typeIds_.find(name); tag != typeIds_.end()) {
    WriteUInt8(tag->second->Id());
  } else {
    // Tags stop at 254; the count is not advanced past that, so every later new type is
    // refused too instead of wrapping into the null or back-reference tags.
    if (typeCount_ >= kMaxTypeTags) ThrowText(Str("Too many DataTypes"));
    ++typeCount_;
    typeIds_.emplace(name, TDataId::WithId(typeCount_));
    WriteUInt8(typeCount_);
    WriteTextLine(name);
  }
  ++objectCount_;
  objectIds_.emplace(object, TDataId::WithId(objectCount_));
  type->WriteBody(object, *this);
}

TRef<TObject> TDataStream::DecodeObject() {
  uint8_t tagByte = 0;
  try {
    ReadBlockExactly(*this, &tagByte, 1);
  } catch (const TStreamFormatException&) {
    // Inside an object's body the end means the body claimed more objects than the stream
    // holds, which is refused: on a stream that cannot tell its length, a count read from it
    // could otherwise ask for billions. Elsewhere the tag reads as 0, the null object.
    if (nesting_ > 0) Malformed(Str("the stream ends where an object should begin"));
    return nullptr;
  }
  const int32_t tag = tagByte;
  if (tag == kNullTag) return nullptr;
  if (tag == kBackReferenceTag) {
    uint8_t bytes[4];
    try {
      ReadBlockExactly(*this, bytes, 4);
    } catch (const TStreamFormatException&) {
      Malformed(Str("the stream ends inside a back-reference"));
    }
    auto number = static_cast<int32_t>(LoadLittle<uint32_t>(bytes));
    if (number < 1 || number > objectCount_)
      Malformed(Str("back-reference to object ") + StringFromInt(number) + Str(", but only ") +
                StringFromInt(objectCount_) + Str(" objects came before it"));
    return objectTable_[static_cast<size_t>(number)];
  }
  TRef<TDataType> type = typeTable_[static_cast<size_t>(tag)];
  if (!type) {
    TString name = ReadTextLine();
    type = FindDataType(name);
    if (!type) ThrowText(Str("Unrecognized DataType: ") + CutForMessage(name));
    typeTable_[static_cast<size_t>(tag)] = type;
  }
  NestingGuard guard(nesting_);
  const int32_t number = ++objectCount_;
  if (static_cast<size_t>(number) == objectTable_.size())
    objectTable_.resize(static_cast<size_t>(number) * 2);
  TRef<TObject> object = type->ReadNew(*this);
  objectTable_[static_cast<size_t>(number)] = object;
  type->FinishRead(object, *this);
  return object;
}

TRef<TStream> TDataStreamFactory::TryOpen(const TRef<TObject>&, const TString& protocol,
                                          const TString& path, int readable, int writeable) {
  if (protocol != u"data") return nullptr;
  if (readable && writeable) ThrowText(Str("DataStreams can not be both readable and writeable"));
  TRef<TStream> inner = OpenUrlStream(path, readable, writeable);
  if (!inner) return nullptr;
  return TDataStream::FromStream(inner);
}
