// Reading standard input through one buffer of our own.
#include "repl/line_reader.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

#include "core/error.h"
#include "core/output.h"

namespace sigil {

void line_reader_s::from_memory(const char* text, size_t size) {
  fd = -1;
  buf_ = text;
  begin_ = 0;
  end_ = size;
  eof_ = false;
  skip_lf_ = false;
}

bool line_reader_s::refill() {
  if (eof_) return false;
  if (fd < 0) {
    eof_ = true;
    return false;
  }
  flush_output();
  for (;;) {
    ssize_t n = ::read(fd, storage_, kSize);
    if (n > 0) {
      buf_ = storage_;
      begin_ = 0;
      end_ = static_cast<size_t>(n);
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    eof_ = true;
    // An input that cannot be read ends the loop, which reports it; should the loop go on, the
    // input counts as exhausted.
    if (n < 0) throw_message(std::string("Cannot read standard input: ") + std::strerror(errno));
    return false;
  }
}

bool line_reader_s::next(std::string& line) {
  line.clear();
  try {
    return take(&line);
  } catch (const std::bad_alloc&) {
    // A line longer than memory can hold: the rest of it is read and dropped, so that the next
    // line starts where it should, and it fails as any line that needs too much memory does.
    std::string().swap(line);
    take(nullptr);
    throw;
  }
}

bool line_reader_s::take(std::string* line) {
  bool any = false;
  for (;;) {
    // At the end of the input, an unterminated last line is a line too.
    if (begin_ == end_ && !refill()) return any;
    if (skip_lf_) {
      skip_lf_ = false;
      if (buf_[begin_] == '\n' && ++begin_ == end_) continue;
    }
    const char* from = buf_ + begin_;
    size_t avail = end_ - begin_;
    const char* stop = nullptr;
    for (size_t i = 0; i < avail; ++i) {
      if (from[i] == '\n' || from[i] == '\r') {
        stop = from + i;
        break;
      }
    }
    if (!stop) {
      if (line) line->append(from, avail);
      begin_ = end_;
      any = true;
      continue;
    }
    if (line) line->append(from, static_cast<size_t>(stop - from));
    begin_ += static_cast<size_t>(stop - from) + 1;
    if (*stop == '\r') skip_lf_ = true;
    return true;
  }
}

}  // namespace sigil
