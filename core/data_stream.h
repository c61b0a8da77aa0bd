#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "core/data.h"
#include "core/stream.h"

// An object stream over any stream. Each object is written as a one-byte tag: 0 for null, 255
// for a back-reference (followed by the int32 number of an object already in the stream), or a
// data type tag 1 to 254 (followed the first time by the type's identifier line, then by the
// body). Objects are numbered from 1 in the order their encodings begin. A data stream is used
// in one direction: reader and writer tables are separate.
class TDataStream : public TStreamWrapper {
 public:
  TDataStream();

  // Reads one object; at the end of the stream, null. Malformed input (back-reference to an
  // object that never came, nesting too deep, the stream ending inside an object) throws a
  // TStreamFormatException; an unknown or empty identifier throws the text
  // "Unrecognized DataType: " followed by the identifier.
  TRef<TObject> DecodeObject() override;
  // Writes one object; anything that is not a TData is written as null. A 255th distinct type
  // throws the text "Too many DataTypes".
  void EncodeObject(const TRef<TObject>& object) override;

  static TRef<TDataStream> FromStream(const TRef<TStream>& stream);

  // Nested objects deeper than this are rejected when reading, so that a crafted stream cannot
  // exhaust the call stack.
  static constexpr int kMaxNesting = 1000;

 private:
  struct IdentityLess {
    bool operator()(const TRef<TObject>& a, const TRef<TObject>& b) const {
      return std::less<const TObject*>()(a.Get(), b.Get());
    }
  };

  int32_t objectCount_ = 0;
  int32_t typeCount_ = 0;
  std::vector<TRef<TObject>> objectTable_;
  std::array<TRef<TDataType>, 256> typeTable_;
  std::map<TRef<TObject>, TRef<TDataId>, IdentityLess> objectIds_;
  std::map<TString, TRef<TDataId>> typeIds_;
  int nesting_ = 0;
};

// The "data" protocol: data::url opens an object stream over whatever url opens.
class TDataStreamFactory : public TStreamFactory {
 public:
  TRef<TStream> TryOpen(const TRef<TObject>& url, const TString& protocol, const TString& path,
                        int readable, int writeable) override;
};
