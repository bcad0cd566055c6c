// The one exception type of the interpreter and the texts of its failed run-time checks.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace sigil {

// Every failure of the system is an Exception: a message text and nothing else. Only the
// message is ever shown, so it may hold any bytes (NUL included) and is not meant for what().
class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const std::string& message() const noexcept { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

// Failed checks. They are ordinary exceptions, on in every build type: the loop reports them
// like any other error. `where` names the source file (assertions) or the module (bounds and
// switch errors) in which the check stands.
[[noreturn]] void assert_failure(std::string_view where, unsigned line, std::string_view msg = {});
[[noreturn]] void bounds_failure(std::string_view where, unsigned line);
[[noreturn]] void switch_failure(std::string_view where, unsigned line);
[[noreturn]] void throw_message(std::string_view msg);
// std::bad_alloc, which the loop reports as "Out of memory".
[[noreturn]] void throw_out_of_memory();

// An assertion: "AssertError Failure where(line) msg" when cond is false.
inline void check(bool cond, std::string_view where, unsigned line, std::string_view msg = {}) {
  if (!cond) [[unlikely]]
    assert_failure(where, line, msg);
}

// The "null this" assertion that opens every member operation of a record. A record reached
// through a null pointer reports it before anything of it is read.
inline void check_this(const void* self, std::string_view where, unsigned line) {
  if (self == nullptr) [[unlikely]]
    assert_failure(where, line, "null this");
}

// A bounds test of an index against a length.
inline void check_index(uint64_t index, uint64_t length, std::string_view where, unsigned line) {
  if (index >= length) [[unlikely]]
    bounds_failure(where, line);
}

}  // namespace sigil
