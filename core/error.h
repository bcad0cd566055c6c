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

// The "null this" assertion of an operation on a record: made where a pointer to the record
// that may be null is held, before the operation is called through it, so that nothing of a
// null record is ever read. (A member function cannot test its own `this`: a call through a
// null pointer is already undefined, and the optimiser removes such a test.) Where every
// pointer an operation can be called through is known not to be null, because it was just made
// or tested by the check before it, the check stands nowhere.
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
