// Text storage, joining and the name table.
#include "core/text.h"

#include <unordered_map>

#include "core/error.h"
#include "core/memory.h"
#include "core/pool.h"

namespace sigil {
namespace {

constexpr uint64_t kMaxText = UINT32_MAX;

// Makes a block with room for `cap` bytes, raised to `len` if smaller, after the header. The text
// bytes are left unset for the caller to fill.
text_buf_s* allocate(size_t len, size_t cap) {
  if (cap < len) cap = len;
  check_request(len);
  if (cap > kMaxText) {
    if (len > kMaxText) throw_out_of_memory();
    // Only spare room is cut: a text of 3,000,000,000 bytes growing by one asks for 6,000,000,000
    // and gets 4,294,967,295, which still fits the 32-bit `cap`.
    cap = kMaxText;
  }
  auto* b = static_cast<text_buf_s*>(allocate_block(sizeof(text_buf_s) + cap));
  b->refs = 1;
  b->len = static_cast<uint32_t>(len);
  b->cap = static_cast<uint32_t>(cap);
  return b;
}

}  // namespace

void release(text_buf_s* buf) {
  // Sized by `cap`, not `len`: append raises `len` within a block, and free_block chooses between
  // pool and allocator by the size first asked for.
  free_block(buf, sizeof(text_buf_s) + buf->cap);
}

text_s text_s::uninitialized(size_t size) {
  // An empty text has no buffer, so append tests `buf` before reading its capacity.
  if (size == 0) return {};
  return text_s(counted<text_buf_s>::adopt(allocate(size, size)));
}

text_s text_s::copy_of(std::string_view bytes) {
  text_s t = uninitialized(bytes.size());
  if (!bytes.empty()) std::memcpy(t.buf->bytes(), bytes.data(), bytes.size());
  return t;
}

void text_s::append(std::string_view more) {
  if (more.empty()) return;
  size_t old = size();
  size_t need = old + more.size();
  if (need > kMaxText) throw_out_of_memory();
  if (!buf || need > buf->cap) {
    // Doubling keeps repeated short appends cheap: 10 bytes plus 1 gives 20, 10 plus 30 gives
    // exactly 40, and 3 plus 2 gives 6, raised to 16.
    size_t cap = need < 2 * static_cast<size_t>(old) ? 2 * static_cast<size_t>(old) : need;
    if (cap < 16) cap = 16;
    text_buf_s* grown = allocate(need, cap);
    if (old) std::memcpy(grown->bytes(), buf->bytes(), old);
    buf = counted<text_buf_s>::adopt(grown);
  }
  std::memcpy(buf->bytes() + old, more.data(), more.size());
  buf->len = static_cast<uint32_t>(need);
}

text_s concat(std::string_view a, std::string_view b) {
  text_s t = text_s::uninitialized(a.size() + b.size());
  if (!a.empty()) std::memcpy(t.buf->bytes(), a.data(), a.size());
  if (!b.empty()) std::memcpy(t.buf->bytes() + a.size(), b.data(), b.size());
  return t;
}

// Equal names yield the same pointer.
const symbol_s* intern(std::string_view name) {
  // Reachable from a static for the whole process: names are never released.
  static auto* table = new std::unordered_map<std::string_view, const symbol_s*>();
  auto found = table->find(name);
  if (found != table->end()) return found->second;
  auto* sym = new symbol_s{text_s::copy_of(name), 0};
  // Spread the address bits: frames and aggregates hash names by their symbol's address.
  uint64_t h = reinterpret_cast<uintptr_t>(sym);
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  sym->hash = h;
  // The key views the symbol's own copy, since the caller's `name` may not outlive the call.
  table->emplace(sym->view(), sym);
  return sym;
}

}  // namespace sigil
