#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

// Allocator that leaves new elements default-initialised: growing a byte array that is about
// to be overwritten by a read does not clear the memory first.
template <class T>
class TNoInitAllocator : public std::allocator<T> {
 public:
  using std::allocator<T>::allocator;
  template <class U>
  struct rebind {
    using other = TNoInitAllocator<U>;
  };
  template <class U>
  void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

// A whole stream's bytes. Elements added by resizing are undefined until written.
using TByteArray = std::vector<uint8_t, TNoInitAllocator<uint8_t>>;
