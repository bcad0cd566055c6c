// counted<T>: a shared reference to a record that keeps its own reference count.
//
// Everything in the interpreter runs on one thread, so the count is a plain integer: sharing a
// record costs an increment, never an atomic operation. A record type provides a `refs` field
// and a free function `release(T*)` that is called when the last reference goes.
#pragma once

#include <cstdint>
#include <utility>

namespace sigil {

template <class T>
struct counted {
  T* ptr = nullptr;

  counted() = default;
  // Takes over a reference that the caller already holds (a new record starts with refs 1).
  static counted adopt(T* p) {
    counted c;
    c.ptr = p;
    return c;
  }
  // Adds a reference to p.
  static counted share(T* p) {
    if (p) ++p->refs;
    return adopt(p);
  }
  counted(const counted& o) : ptr(o.ptr) {
    if (ptr) ++ptr->refs;
  }
  counted(counted&& o) noexcept : ptr(std::exchange(o.ptr, nullptr)) {}
  counted& operator=(const counted& o) {
    if (o.ptr) ++o.ptr->refs;
    reset(o.ptr);
    return *this;
  }
  counted& operator=(counted&& o) noexcept {
    if (this != &o) reset(std::exchange(o.ptr, nullptr));
    return *this;
  }
  ~counted() { reset(nullptr); }

  // Drops the held reference (if any) and holds p instead, without adding a reference to p.
  void reset(T* p) {
    T* old = std::exchange(ptr, p);
    if (old && --old->refs == 0) release(old);
  }
  // Gives up the reference without dropping it.
  T* detach() { return std::exchange(ptr, nullptr); }

  T* get() const { return ptr; }
  T* operator->() const { return ptr; }
  T& operator*() const { return *ptr; }
  explicit operator bool() const { return ptr != nullptr; }
};

}  // namespace sigil
