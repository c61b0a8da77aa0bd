/*
 * Implements the object list and the data type that saves and loads it. The one data type instance
 * lives in a function static that stays null until RegisterListDataType fills it, so lists report
 * a null data type before then.
 */
#include "core/list.h"

#include "core/exceptions.h"

namespace {
TRef<TDataType>& Instance() {
  static TRef<TDataType> instance;
  return instance;
}
}  // namespace

TRef<TDataType> TList::GetDataType() const {
  return Instance();
}

const TRef<TObject>& TList::ItemAt(int32_t index) const {
  if (index < 0 || index >= Count())
    throw TRuntimeException(Str("List index ") + StringFromInt(index) + Str(" out of range"));
  return items_[static_cast<size_t>(index)];
}

TString TListDataType::TypeId() const {
  return Str("QVX.LinkedList.TList");
}

TRef<TObject> TListDataType::ReadNew(TStream& stream) {
  auto list = MakeRef<TList>();
  int32_t count = stream.ReadInt32();
  // Every item takes at least its one tag byte.
  CheckStreamCanHold(stream, count);
  for (int32_t i = 0; i < count; ++i) list->AddLast(stream.DecodeObject());
  return list;
}

void TListDataType::WriteBody(const TRef<TObject>& object, TStream& stream) {
  auto list = object.As<TList>();
  stream.WriteInt32(list->Count());
  // Null items are encoded too, which keeps the count equal to the number of objects ReadNew
  // decodes.
  for (const auto& item : list->Items()) stream.EncodeObject(item);
}

void RegisterListDataType() {
  if (!Instance()) Instance() = MakeRef<TListDataType>();
}

TRef<TDataType> ListDataType() {
  return Instance();
}
