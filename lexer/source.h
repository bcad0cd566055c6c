// Source: one input line as text, followed by 16 NUL characters.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/arena.h"
#include "core/counted.h"
#include "core/error.h"

namespace sigil {

// The lexer looks up to three characters past the current one; the 16 NUL characters after the
// line keep every such look inside the text, and make every text end in whitespace. Offsets and
// the length count them. Tokens and error messages show views into the one copy of the line.
//
// The Source also owns the arena that holds the line's tokens and syntax nodes, so whatever
// keeps a node alive (a function value made from the line) keeps the line's text alive too.
class Source final {
 public:
  static constexpr uint32_t padding = 16;

  explicit Source(std::string_view line);
  virtual ~Source() = default;
  // Every line of input makes one and most are gone when the line is done: the room of a few
  // is kept for the next lines.
  static void* operator new(size_t size);
  static void operator delete(void* p);
  Source(const Source&) = delete;
  Source& operator=(const Source&) = delete;

  virtual void add_line_start(uint32_t offset);
  virtual uint32_t line_start_of(uint32_t offset);
  virtual uint32_t length() const;
  virtual char at(uint32_t offset) const;
  virtual std::string_view slice(uint32_t from, uint32_t to) const;
  virtual bool has(uint32_t offset) const;
  virtual bool has_current() const;
  virtual bool advance();
  virtual char current() const;
  virtual uint32_t position() const;
  // The end of the run of characters from `from` on that `accept` takes, each read as at() reads
  // it. Nothing can change the line starts during the run, so the invariant is checked once
  // before it and once after, not twice per character.
  template <class Accept>
  uint32_t run_end(uint32_t from, Accept accept) const {
    invariant();
    uint32_t end = from;
    while (end < size_ && accept(text_[end]))
      ++end;
    invariant();
    return end;
  }

  uint32_t refs = 1;
  arena_s arena;
  // The whitespace tokens, which nothing refers to once strip_whitespace has unlinked them: the
  // loop drops them then, and a long line keeps only the tokens its syntax tree holds.
  arena_s whitespace;

 private:
  // The line starts change only by add_line_start appending one, so the entries the last passing
  // check walked still hold: only the ones appended since are walked. The lexer reads every
  // character through at() or run_end(), which check the invariant, each time at the price of
  // a comparison.
  void invariant() const {
    // The count of line starts is at least one, so a check that never ran (verified_ 0) differs.
    if (line_starts_.size() != verified_) [[unlikely]]
      check_invariant();
  }
  void check_invariant() const;

  // The line starts. The first is kept in place: the running system never adds another, so a
  // line costs no allocation for them.
  // Their count is kept, since every character read compares it.
  struct starts_s {
    uint32_t first = 0;
    uint32_t count = 1;
    std::vector<uint32_t> more;
    size_t size() const { return count; }
    bool empty() const { return false; }
    uint32_t operator[](size_t i) const { return i == 0 ? first : more[i - 1]; }
    void push_back(uint32_t offset) {
      more.push_back(offset);
      ++count;
    }
  };
  starts_s line_starts_;
  mutable uint32_t verified_ = 0;  // how many line starts the invariant has seen hold
  // The line and its padding, in the line's own arena: one allocation for the records and the
  // text of a short line, and the padding's NUL characters come zero-filled.
  const char* text_;
  uint32_t size_;
  uint32_t pos_ = 0;
  std::mutex lock_;
};

// The operations the lexer calls for every character, where it can inline them.
inline uint32_t Source::length() const {
  return size_;
}
inline bool Source::has(uint32_t offset) const {
  return offset < length();
}
inline char Source::at(uint32_t offset) const {
  check(has(offset), "source", 72);
  invariant();
  check_index(offset, size_, "source", 76);
  char c = text_[offset];
  invariant();
  return c;
}

inline void release(Source* s) {
  delete s;
}

using source_ref = counted<Source>;

}  // namespace sigil
