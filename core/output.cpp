// Buffered standard output with UTF-8 checking of substituted text.
#include "core/output.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "core/error.h"

namespace sigil {

namespace output_detail {
char buffer[kBufferSize];
size_t used = 0;
std::string* capture = nullptr;
}  // namespace output_detail

namespace {

using output_detail::buffer;
using output_detail::capture;
using output_detail::kBufferSize;
using output_detail::used;

// Writes everything or ends the process: output that cannot be written is not a line's error
// but the end of the interpreter, whose every later line would fail the same way.
void write_all(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      // A reader that went away has already ended us with SIGPIPE, as it ends any filter;
      // EPIPE comes only when whoever started us ignores the signal, and is reported as well.
      if (fd == STDOUT_FILENO) {
        // Built in place: memory may be what ran out when this happens.
        static constexpr char kLead[] = "Error: Cannot write standard output: ";
        char line[256];
        const char* reason = std::strerror(errno);
        size_t len = std::min(std::strlen(reason), sizeof line - sizeof kLead);
        std::memcpy(line, kLead, sizeof kLead - 1);
        std::memcpy(line + sizeof kLead - 1, reason, len);
        len += sizeof kLead - 1;
        line[len++] = '\n';
        // When standard error cannot be written either, nothing can be reported anywhere.
        for (size_t at = 0; at < len;) {
          ssize_t m = ::write(STDERR_FILENO, line + at, len - at);
          if (m < 0 && errno == EINTR) continue;
          if (m <= 0) break;
          at += static_cast<size_t>(m);
        }
      }
      _exit(1);
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
}

void put(std::string_view bytes) {
  if (bytes.empty()) return;
  if (capture) {
    capture->append(bytes);
    return;
  }
  if (bytes.size() > kBufferSize - used) {
    flush_output();
    if (bytes.size() >= kBufferSize) {
      write_all(STDOUT_FILENO, bytes.data(), bytes.size());
      return;
    }
  }
  std::memcpy(buffer + used, bytes.data(), bytes.size());
  used += bytes.size();
}

inline bool is_continuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

}  // namespace

// Which of the two texts a fault gets: "1invalid UTF-8 sequence" when the byte at the fault can
// begin no sequence at all (0x80 to 0xC1, 0xF5 to 0xFF), "4invalid UTF-8 sequence" when its lead
// byte is valid but the sequence is cut short, overlong, a surrogate or above U+10FFFF.
size_t find_invalid_utf8(std::string_view text, std::string_view* message) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    // Plain ASCII is by far the most common case: skip it eight bytes at a time.
    while (i + 8 <= n) {
      uint64_t word;
      std::memcpy(&word, s + i, 8);
      if (word & 0x8080808080808080ull) break;
      i += 8;
    }
    if (i >= n) break;
    unsigned char c = s[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t len;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (c < 0xC2 || c > 0xF4) {
      *message = "1invalid UTF-8 sequence";
      return i;
    } else if (c < 0xE0) {
      len = 2;
    } else if (c < 0xF0) {
      len = 3;
      if (c == 0xE0) lo = 0xA0;  // overlong below U+0800
      if (c == 0xED) hi = 0x9F;  // surrogates
    } else {
      len = 4;
      if (c == 0xF0) lo = 0x90;  // overlong below U+10000
      if (c == 0xF4) hi = 0x8F;  // above U+10FFFF
    }
    bool ok = i + len <= n && s[i + 1] >= lo && s[i + 1] <= hi;
    for (size_t k = 2; ok && k < len; ++k)
      ok = is_continuation(s[i + k]);
    if (!ok) {
      *message = "4invalid UTF-8 sequence";
      return i;
    }
    i += len;
  }
  return n;
}

void print_line(std::string_view before, std::string_view text, std::string_view after) {
  std::string_view fault;
  size_t valid = find_invalid_utf8(text, &fault);
  const size_t size = before.size() + text.size() + after.size() + 1;
  if (valid == text.size() && !capture && size < kBufferSize - used) [[likely]] {
    // Every result line: one copy of each part into the buffer.
    char* at = buffer + used;
    for (std::string_view part : {before, text, after}) {
      if (part.empty()) continue;  // an empty view may have no storage to copy from
      std::memcpy(at, part.data(), part.size());
      at += part.size();
    }
    *at = '\n';
    used += size;
    return;
  }
  put(before);
  put(text.substr(0, valid));
  if (valid != text.size()) throw_message(fault);
  put(after);
  put("\n");
}

void output_detail::print_line_slow(std::string_view line) {
  put(line);
  put("\n");
}

void print_progress(std::string_view line) {
  // Asked once: standard output stays what it was when the interpreter started.
  static const bool on_terminal = isatty(STDOUT_FILENO) == 1;
  print_line(line);
  if (on_terminal && !capture) flush_output();
}

void set_output_capture(std::string* sink) {
  capture = sink;
}

void flush_output() {
  if (used == 0) return;
  size_t n = used;
  used = 0;
  write_all(STDOUT_FILENO, buffer, n);
}

void print_error_line(std::string_view msg) {
  std::string line = "Error: ";
  line += msg;
  line += '\n';
  if (capture) {
    *capture += line;
    return;
  }
  flush_output();
  write_all(STDERR_FILENO, line.data(), line.size());
}

}  // namespace sigil
