#pragma once

#include <cstdint>
#include <vector>

#include "core/data.h"

// An ordered list of object references (null items allowed); saved as the item count and each
// item as an object encoding.
class TList : public TData {
 public:
  TRef<TDataType> GetDataType() const override;

  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  // The item at index; a TRuntimeException outside 0 to Count() - 1.
  const TRef<TObject>& ItemAt(int32_t index) const;
  void AddLast(const TRef<TObject>& item) { items_.push_back(item); }
  void Clear() { items_.clear(); }
  const std::vector<TRef<TObject>>& Items() const { return items_; }

 private:
  std::vector<TRef<TObject>> items_;
};

// The list data type, "QVX.LinkedList.TList".
class TListDataType : public TDataType {
 public:
  TString TypeId() const override;
  TRef<TObject> ReadNew(TStream& stream) override;
  void WriteBody(const TRef<TObject>& object, TStream& stream) override;
};

// Creates and registers the list data type once (linked list module start-up).
void RegisterListDataType();
// The registered list data type; null before the linked list module started.
TRef<TDataType> ListDataType();
