// Lines of standard input, ended by LF, CR LF or a lone CR.
#pragma once

#include <cstddef>
#include <string>

namespace sigil {

struct line_reader_s {
  int fd = 0;  // read with read(2); -1 to read only the text given to from_memory

  // Reads the lines of `text` instead of a file (the fuzz target feeds its input this way).
  void from_memory(const char* text, size_t size);

  // The next line without its terminator, bytes unchanged; false once the input is exhausted.
  // Text after the last terminator is the last line. Standard output is flushed before every
  // read that may block, so whoever drives the interpreter sees each result before it answers.
  // A read that fails raises "Cannot read standard input: " and the reason. A line longer than
  // memory can hold raises std::bad_alloc once its terminator has been read: the next call
  // returns the line after it.
  bool next(std::string& line);

 private:
  static constexpr size_t kSize = 1 << 16;
  char storage_[kSize];
  const char* buf_ = storage_;
  size_t begin_ = 0;
  size_t end_ = 0;
  bool eof_ = false;
  bool skip_lf_ = false;  // the last line ended in CR: a LF right after it belongs to it
  bool refill();
  // The rest of the line appended to *line, or dropped when line is null; false once the input
  // is exhausted before any of it.
  bool take(std::string* line);
};

}  // namespace sigil
