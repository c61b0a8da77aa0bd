#include "core/data.h"

namespace {
TRef<TDataType>& Head() {
  static TRef<TDataType> head;
  return head;
}
}  // namespace

TDataType::TDataType() : next_(Head()) {
  Head() = TRef<TDataType>(this);
}

void TDataType::FinishRead(const TRef<TObject>&, TStream&) {}

TRef<TDataType> FirstDataType() {
  return Head();
}

TRef<TDataType> FindDataType(const TString& id) {
  for (auto type = Head(); type; type = type->Next())
    if (type->TypeId() == id) return type;
  return nullptr;
}
