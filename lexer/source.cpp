// The Source class: its invariant, offsets and views.
#include "lexer/source.h"

#include <cstring>
#include <new>

#include "core/error.h"
#include "core/spare.h"

namespace sigil {
namespace {
// Keeps one line's text, with its padding, in the Source's own arena and hands out characters,
// views and line starts from it. The constructor fixes the length that later bounds checks compare
// against. Reading goes by explicit offset or through the cursor pos_, which advance moves. The
// lock is taken only where line starts are appended or searched.
constexpr std::string_view kFile = "source";
}

namespace {
spare_s<16> spare_sources;
}  // namespace

void* Source::operator new(size_t size) {
  void* p = size == sizeof(Source) ? spare_sources.take() : nullptr;
  return p ? p : ::operator new(size);
}

void Source::operator delete(void* p) {
  if (!spare_sources.give(p)) ::operator delete(p);
}

Source::Source(std::string_view line) {
  // Offsets are unsigned 32-bit; a longer line could not be addressed.
  if (line.size() > UINT32_MAX - padding) throw_out_of_memory();
  size_ = static_cast<uint32_t>(line.size() + padding);
  char* text = static_cast<char*>(arena.allocate(size_));
  // An empty view may carry a null pointer, which memcpy must not get even for zero bytes.
  if (!line.empty()) std::memcpy(text, line.data(), line.size());
  text_ = text;
  invariant();
}

void Source::check_invariant() const {
  const size_t n = line_starts_.size();
  check(!line_starts_.empty(), kFile, 21);
  check_index(0, n, kFile, 22);
  check(line_starts_[0] == 0, kFile, 22);
  // Entry 0 was checked above, so the walk starts at 1 or at the first entry not yet verified.
  size_t from = verified_ > 1 ? verified_ : 1;
  uint32_t before = from > 1 ? line_starts_[from - 1] : 0;
  for (size_t i = from; i < n; ++i) {
    check_index(i, n, kFile, 23);
    check(line_starts_[i] > before, kFile, 25);
    before = line_starts_[i];
  }
  verified_ = static_cast<uint32_t>(n);
}

void Source::add_line_start(uint32_t offset) {
  std::lock_guard<std::mutex> hold(lock_);
  invariant();
  line_starts_.push_back(offset);
  invariant();
}

uint32_t Source::line_start_of(uint32_t offset) {
  std::lock_guard<std::mutex> hold(lock_);
  invariant();
  // Halve a view [lo, lo + count) of the line starts until one entry is left.
  size_t lo = 0, count = line_starts_.size();
  // With starts 0, 10, 20 and offset 15, lo moves to 1, then 20 is ruled out and 10 is the result.
  while (count > 1) {
    size_t mid = count / 2;
    check_index(lo + mid, line_starts_.size(), kFile, 52);
    if (line_starts_[lo + mid] <= offset) {
      check_index(lo + mid, line_starts_.size() + 1, kFile, 53);
      lo += mid;
      count -= mid;
    } else {
      check_index(mid, count + 1, kFile, 55);
      count = mid;
    }
  }
  check_index(lo, line_starts_.size(), kFile, 57);
  uint32_t result = line_starts_[lo];
  invariant();
  return result;
}

std::string_view Source::slice(uint32_t from, uint32_t to) const {
  check(from <= to, kFile, 84);
  // An empty range skips the has() tests, since to - 1 would wrap at 0; the bounds test below
  // still limits it.
  check(from == to || (has(from) && has(to - 1)), kFile, 85);
  invariant();
  if (to > size_ || from > to) bounds_failure(kFile, 89);
  std::string_view view(text_ + from, to - from);
  invariant();
  return view;
}

bool Source::has_current() const {
  return has(pos_);
}

bool Source::advance() {
  invariant();
  ++pos_;
  bool more = has_current();
  invariant();
  return more;
}

char Source::current() const {
  return at(pos_);
}

uint32_t Source::position() const {
  return pos_;
}

}  // namespace sigil
