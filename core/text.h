// Byte texts shared by reference (string values, literal texts) and interned names.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "core/counted.h"

namespace sigil {

// The storage of a non-empty text: a header followed by the bytes. Its address is the text's
// identity: two string values are the same map key only when they share one text_buf_s.
struct text_buf_s {
  uint32_t refs;
  uint32_t len;
  uint32_t cap;
  char* bytes() { return reinterpret_cast<char*>(this + 1); }
  const char* bytes() const { return reinterpret_cast<const char*>(this + 1); }
};
void release(text_buf_s* buf);

// The bytes of a text's storage; no storage is the empty text.
inline std::string_view view_of(const text_buf_s* b) {
  return b ? std::string_view(b->bytes(), b->len) : std::string_view();
}

// A shared handle to a text. The empty text has no storage at all (null buffer), which is why
// every empty text is the same map key as the integer 0.
struct text_s {
  counted<text_buf_s> buf;

  text_s() = default;
  explicit text_s(counted<text_buf_s> b) : buf(std::move(b)) {}

  // A new text with a copy of the bytes (the empty text for no bytes).
  static text_s copy_of(std::string_view bytes);
  // A new text of `size` bytes whose contents the caller fills through data().
  static text_s uninitialized(size_t size);

  uint32_t size() const { return buf ? buf->len : 0; }
  bool empty() const { return !buf; }
  const char* data() const { return buf ? buf->bytes() : nullptr; }
  std::string_view view() const { return view_of(buf.get()); }
  // Address of the storage: the identity of the text.
  const void* address() const { return buf.get(); }
  // Appends in place; only for a unique text (or the empty one). Grows geometrically, so a
  // text built by repeated appends costs amortised constant time per byte.
  void append(std::string_view bytes);
};

// Joins two texts into a new one.
text_s concat(std::string_view a, std::string_view b);

// An interned name. Every identifier is interned once when its token is made, so names are
// compared and hashed by address everywhere else: frames and aggregates never copy or hash a
// name's bytes. The table keeps every name for the life of the process.
struct symbol_s {
  text_s text;
  uint64_t hash;
  std::string_view view() const { return text.view(); }
};
const symbol_s* intern(std::string_view name);

}  // namespace sigil
