// Composition of the failed-check texts.
#include "core/error.h"

#include <new>

#include "core/depth.h"

namespace sigil {
namespace {

std::string located(std::string_view head, std::string_view where, unsigned line) {
  std::string text;
  // Sixteen spare bytes cover the two brackets and the ten digits of the largest 32-bit line
  // number, so no append here reallocates.
  text.reserve(head.size() + where.size() + 16);
  text += head;
  text += where;
  text += '(';
  text += std::to_string(line);
  text += ')';
  return text;
}

}  // namespace

void assert_failure(std::string_view where, unsigned line, std::string_view msg) {
  // The blank after the line number stands even when the message is empty.
  std::string text = located("AssertError Failure ", where, line);
  text += ' ';
  text += msg;
  prepare_to_unwind();
  throw Exception(std::move(text));
}

void bounds_failure(std::string_view where, unsigned line) {
  prepare_to_unwind();
  throw Exception(located("ArrayBoundsError ", where, line));
}

void switch_failure(std::string_view where, unsigned line) {
  prepare_to_unwind();
  throw Exception(located("Switch Default ", where, line));
}

void throw_out_of_memory() {
  prepare_to_unwind();
  // Carries no message text, so no string has to be built once memory has run out.
  throw std::bad_alloc();
}

void throw_message(std::string_view msg) {
  prepare_to_unwind();
  // The exception owns a copy of the bytes, so the caller's buffer may go during unwinding.
  throw Exception(std::string(msg));
}

}  // namespace sigil
