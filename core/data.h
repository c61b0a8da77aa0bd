#pragma once

#include <cstdint>

#include "core/object.h"
#include "core/stream.h"

class TDataType;

// Base of objects that object streams can save and restore.
class TData : public TObject {
 public:
  virtual TRef<TDataType> GetDataType() const = 0;
};

// Knows how to write the body of one class of data objects and build new ones from a stream.
// Constructing a data type (with MakeRef) registers it at the head of the process-wide registry, so
// the newest registration is found first; there is no removal.
class TDataType : public TObject {
 public:
  TDataType();
  // The identifier written into object streams.
  virtual TString TypeId() const = 0;
  // Reads one object's body from the object stream and returns the new object.
  virtual TRef<TObject> ReadNew(TStream& stream) = 0;
  virtual void WriteBody(const TRef<TObject>& object, TStream& stream) = 0;
  // Called once the object from ReadNew has its number in the stream's object table.
  virtual void FinishRead(const TRef<TObject>& object, TStream& stream);
  const TRef<TDataType>& Next() const { return next_; }

 private:
  TRef<TDataType> next_;
};

// The newest registered data type (null when none); follow Next() for the older ones.
TRef<TDataType> FirstDataType();
// The newest registered data type whose TypeId() equals id exactly, or null.
TRef<TDataType> FindDataType(const TString& id);

// A boxed object number; two ids order by their numbers.
class TDataId : public TObject {
 public:
  explicit TDataId(int32_t id) : id_(id) {}
  int32_t Id() const { return id_; }
  // The difference of the two ids: negative, zero or positive.
  int32_t Compare(const TDataId& other) const { return id_ - other.id_; }
  static TRef<TDataId> WithId(int32_t id) { return MakeRef<TDataId>(id); }

 private:
  int32_t id_;
};
