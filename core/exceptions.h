#pragma once

#include "core/object.h"

// The engine's runtime error: an object carrying its message, thrown by value and caught as
// TRuntimeException or as any TObject.
class TRuntimeException : public TObject {
 public:
  explicit TRuntimeException(TString message) : message_(std::move(message)) {}
  TString ToString() const override { return message_; }
  const TString& Message() const { return message_; }

 private:
  TString message_;
};
