#include "core/data.h"

namespace {
// Registrations last for the life of the process; the list is never destroyed, so nothing
// registered is torn down while other modules' state is already gone at exit.
TRef<TDataType>& Head() {
  static auto* head = new TRef<TDataType>();
  return *head;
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
