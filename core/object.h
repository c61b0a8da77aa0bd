#pragma once

#include <atomic>
#include <cstddef>
#include <type_traits>
#include <utility>

#include "core/text.h"

// Base of every engine object: an intrusive reference count and a string form.
// Objects are created with MakeRef and shared through TRef; the last reference destroys them.
class TObject {
 public:
  TObject() = default;
  // A copy (for example an exception object being thrown) is a new object with no references.
  TObject(const TObject&) noexcept {}
  TObject& operator=(const TObject&) noexcept { return *this; }
  virtual ~TObject() = default;

  // The text an uncaught error prints and string conversions show.
  virtual TString ToString() const;

  void Retain() const noexcept { refs_.fetch_add(1, std::memory_order_relaxed); }
  void Release() const noexcept {
    if (refs_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }
  int RefCount() const noexcept { return refs_.load(std::memory_order_relaxed); }

 private:
  mutable std::atomic<int> refs_{0};
};

// Raised by every use of a TRef that holds no object.
[[noreturn]] void ThrowNullObjectError();

// A counted reference. Holding no object is the engine's "null": comparing with nullptr tests
// for it, and reaching through it raises a TRuntimeException instead of crashing.
template <class T>
class TRef {
 public:
  TRef() noexcept = default;
  TRef(std::nullptr_t) noexcept {}
  explicit TRef(T* p) noexcept : p_(p) {
    if (p_) p_->Retain();
  }
  TRef(const TRef& o) noexcept : TRef(o.p_) {}
  TRef(TRef&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  TRef(const TRef<U>& o) noexcept : TRef(static_cast<T*>(o.Get())) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  TRef(TRef<U>&& o) noexcept : p_(o.Detach()) {}
  ~TRef() {
    if (p_) p_->Release();
  }

  TRef& operator=(TRef o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }

  T* operator->() const {
    if (!p_) ThrowNullObjectError();
    return p_;
  }
  T& operator*() const {
    if (!p_) ThrowNullObjectError();
    return *p_;
  }
  T* Get() const noexcept { return p_; }
  explicit operator bool() const noexcept { return p_ != nullptr; }
  bool IsNull() const noexcept { return p_ == nullptr; }

  // Dynamic type test: the same object seen as a U, or null when it is not one.
  template <class U>
  TRef<U> As() const noexcept {
    return TRef<U>(dynamic_cast<U*>(p_));
  }
  template <class U>
  bool Is() const noexcept {
    return dynamic_cast<U*>(p_) != nullptr;
  }

  // Gives up the reference without releasing it.
  T* Detach() noexcept { return std::exchange(p_, nullptr); }

  template <class U>
  bool operator==(const TRef<U>& o) const noexcept {
    return static_cast<const void*>(p_) == static_cast<const void*>(o.Get());
  }
  bool operator==(std::nullptr_t) const noexcept { return p_ == nullptr; }

 private:
  T* p_ = nullptr;
};

template <class T, class... Args>
TRef<T> MakeRef(Args&&... args) {
  return TRef<T>(new T(std::forward<Args>(args)...));
}

// The string form of any object; null reads as the empty text.
TString ObjectToString(const TRef<TObject>& object);

// A string held as an object, so that it can travel where any object can: a URL, an event's
// extra field, or an error thrown as its message text.
class TStringObject : public TObject {
 public:
  explicit TStringObject(TString text) : text_(std::move(text)) {}
  TString ToString() const override { return text_; }
  const TString& Text() const { return text_; }

 private:
  TString text_;
};

inline TRef<TObject> BoxString(TString text) {
  return MakeRef<TStringObject>(std::move(text));
}
inline bool IsString(const TRef<TObject>& o) {
  return o.Is<TStringObject>();
}
// The text of a string object; the empty text for null or any other object.
TString UnboxString(const TRef<TObject>& o);

// Errors that the engine throws as their message text rather than as an exception object
// ("Too many DataTypes", "Too many hook ids", ...).
[[noreturn]] void ThrowText(TString text);
