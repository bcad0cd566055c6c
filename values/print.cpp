// Text forms, appended to one growing text so that nested values cost linear time, and the
// result line.
#include "values/print.h"

#include <cstdio>
#include <string>

#include "core/depth.h"
#include "core/error.h"
#include "core/output.h"
#include "lexer/mod_str.h"

namespace sigil {
namespace {

constexpr std::string_view kFile = "var";

void append_text(std::string& out, const Var_data* d);

// Marks an unset value only where the caller asks for it: the values inside a nested container go
// through append_text, which writes nothing for unset. An array of an unset value and an array
// holding one prints as "[(unset),[ 0 : , ]]". The handle must hold a record, since its type is
// read without a null check.
void append_display(std::string& out, const Var& v) {
  if (v.data->type == UNSET) {
    out += "(unset)";
  } else {
    append_text(out, v.data);
  }
}

void append_decimal(std::string& out, int64_t v) {
  char digits[kMaxDecimal];
  // The order in which the two arguments are evaluated does not matter: the first is only the
  // buffer's address, and append reads the digits after write_decimal has filled them and returned
  // their count.
  out.append(digits, write_decimal(v, digits));
}

// Recurses once per nested value, each call under its own depth guard. A REFERENCE has no case and
// ends in switch_failure, so a caller must follow references first.
void append_text(std::string& out, const Var_data* d) {
  depth_guard_s guard;
  switch (d->type) {
    case UNSET:
      return;
    case INTEGER:
      return append_decimal(out, d->int_val);
    case FLOAT:
      out += float_text(d->float_val).view();
      return;
    case STRING:
      out += view_of(d->str_val);
      return;
    case AGGREGATE:
      out += "{ ";
      if (d->agg_val)
        for (const auto& e : d->agg_val->entries) {
          out += '.';
          out += e.key->view();
          out += " = ";
          append_text(out, e.value.data);
          // The separator follows the last entry too: a = 1 and b = 2 give "{ .a = 1, .b = 2, }",
          // and an empty aggregate gives "{ }".
          out += ", ";
        }
      out += '}';
      return;
    case ARRAY:
      out += "[ ";
      if (d->arr_val)
        for (uint32_t i = 0; i < d->arr_val->len; ++i) {
          // The index stands where a map has its key, so an array of 7 and 8 gives "[ 0 : 7, 1 :
          // 8, ]".
          append_decimal(out, i);
          out += " : ";
          append_text(out, d->arr_val->elems()[i].data);
          out += ", ";
        }
      out += ']';
      return;
    case MAP:
      out += "[ ";
      if (d->map_val)
        for (const auto& e : d->map_val->entries) {
          append_text(out, e.key.data);
          out += " : ";
          append_text(out, e.value.data);
          out += ", ";
        }
      out += ']';
      return;
    case FUNCTION:
      out += "(function)";
      return;
    case CLOSURE:
      out += "(closure)";
      return;
    case INTERNAL:
      out += "(internal)";
      return;
    default:
      switch_failure(kFile, 365);
  }
}

}  // namespace

text_s float_text(double f) {
  // Six significant digits, trailing zeros dropped, exponent form beyond 1e-5 .. 1e6; "nan"
  // and "inf" with a "-" when the sign bit is set.
  char buf[32];
  // The longest forms, such as "-1.23457e-308" with 13 characters, fit the buffer, so n is the
  // length actually written, without the terminating zero.
  int n = std::snprintf(buf, sizeof buf, "%g", f);
  return text_s::copy_of({buf, static_cast<size_t>(n)});
}

text_s Var::to_string() const {
  return text_of(data);
}

text_s text_of(const Var_data* d) {
  switch (d->type) {
    case UNSET:
      return {};
    case INTEGER:
      return to_decimal(d->int_val);
    case STRING:
      // Hands out the string's own counted storage, so no characters are copied.
      return text_s(counted<text_buf_s>::share(d->str_val));
    case REFERENCE:
      switch_failure(kFile, 365);
    default: {
      std::string out;
      append_text(out, d);
      return text_s::copy_of(out);
    }
  }
}

text_s Var::toString() const {
  // Covers the outermost value only; an unset element inside a container still gives no text.
  if (data->type == UNSET) return text_s::copy_of("(unset)");
  return to_string();
}

// ---------------------------------------------------------------------------------------------
// The result line

void print_var(const Var& v) {
  // A null handle has no record to read a type from, so it is answered before the switch, with a
  // line distinct from that of an unset record.
  if (v.is_null()) return print_line("print_var(null);");
  std::string text;
  const Var_data* d = v.data;
  switch (v.get_type()) {
    case UNSET:
      return print_line("print_var(UNSET);");
    case REFERENCE: {
      // Follows one reference. A container behind it takes the nested form, "[ 0 : 7, ]" and not
      // "[7]", and a second reference behind the first ends in append_text's switch_failure.
      append_display(text, Var::share(d->ref_val));
      break;
    }
    case INTEGER: {
      // The most common result line of all: its digits need no text of their own.
      char digits[kMaxDecimal];
      return print_line("print_var(", {digits, write_decimal(d->int_val, digits)}, ");");
    }
    case FLOAT:
    case STRING:
      append_text(text, d);
      break;
    case AGGREGATE:
      text += '[';
      if (d->agg_val)
        for (size_t i = 0; i < d->agg_val->entries.size(); ++i) {
          const auto& e = d->agg_val->entries[i];
          // The outermost container puts commas only between entries and no spaces: a = 1 and b =
          // 2 give "[a:1,b:2]".
          if (i) text += ',';
          text += e.key->view();
          text += ':';
          append_display(text, e.value);
        }
      text += ']';
      break;
    case ARRAY:
      text += '[';
      if (d->arr_val)
        for (uint32_t i = 0; i < d->arr_val->len; ++i) {
          if (i) text += ',';
          append_display(text, d->arr_val->elems()[i]);
        }
      text += ']';
      break;
    case MAP:
      text += '[';
      if (d->map_val)
        for (size_t i = 0; i < d->map_val->entries.size(); ++i) {
          const auto& e = d->map_val->entries[i];
          if (i) text += ',';
          append_display(text, e.key);
          text += ':';
          append_display(text, e.value);
        }
      text += ']';
      break;
    case FUNCTION:
      return print_line("print_var(<function>);");
    case CLOSURE:
      return print_line("print_var(<closure>);");
    case INTERNAL:
      return print_line("print_var(<internal>);");
    default:
      assert_failure(kFile, 65);
  }
  print_line("print_var(", text, ");");
}

}  // namespace sigil
