// Formatted-line output: every line the interpreter prints goes through here.
#pragma once

#include <cstring>
#include <string>
#include <string_view>

namespace sigil {

// Writes before + text + after and a line feed to standard output. `text` stands for the one
// "%s" of a message format and is checked as UTF-8 while it is written: at the first invalid
// sequence the bytes before it stay written, the line is left unfinished and an Exception with
// "1invalid UTF-8 sequence" or "4invalid UTF-8 sequence" is raised. The format parts `before`
// and `after` are the system's own ASCII texts and are not checked.
void print_line(std::string_view before, std::string_view text, std::string_view after);

// The buffer behind every line, declared here for print_line's inline copy; only output.cpp
// touches it otherwise.
namespace output_detail {
inline constexpr size_t kBufferSize = 1 << 16;
extern char buffer[kBufferSize];
extern size_t used;
extern std::string* capture;
void print_line_slow(std::string_view line);
}  // namespace output_detail

// A line without substitution: one of the system's own texts, written as it stands (the
// progress lines, the copy notice), with its line feed. Inline, because it is the most frequent
// line there is: the notice of every function passed to a call, as recursion passes itself.
[[gnu::always_inline]] inline void print_line(std::string_view line) {
  using namespace output_detail;
  if (!capture && line.size() < kBufferSize - used) [[likely]] {
    std::memcpy(buffer + used, line.data(), line.size());
    used += line.size();
    buffer[used++] = '\n';
    return;
  }
  print_line_slow(line);
}

// A progress line of the loop ("Lexing ..", "Parsing ..", "Executing ..", "Done!"). On a
// terminal it is handed to the operating system at once, so that a person watching sees which
// step a long line is in; anywhere else it stays in the buffer like every other line.
void print_progress(std::string_view line);

// Standard output is buffered for throughput; this hands everything written so far to the
// operating system. The line reader calls it before every read that may block. Output that
// cannot be written ends the process with status 1 (see print_error_line).
void flush_output();

// The line on standard error that ends the process when an error cannot be reported:
// "Error: " + msg + "\n". The only other line there is the one that ends it when standard output
// cannot be written: "Error: Cannot write standard output: " and the reason.
void print_error_line(std::string_view msg);

// While a capture is set, everything print_line writes is appended to it instead of going to
// standard output: the unit tests read what an operation printed this way.
void set_output_capture(std::string* sink);

// Offset of the first byte of the first invalid UTF-8 sequence in `text`, or text.size() when
// it is valid; `message` receives the error text for that sequence.
size_t find_invalid_utf8(std::string_view text, std::string_view* message);

}  // namespace sigil
