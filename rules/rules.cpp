// The small list records of evaluation.
#include "rules/rules.h"

#include <new>

namespace sigil {

var_list_s::~var_list_s() {
  if (data_ != inline_) {
    for (size_t i = 0; i < size_; ++i)
      data_[i].~Var();
    ::operator delete(data_);
  }
}

void var_list_s::push_back(Var v) {
  if (size_ == cap_) {
    size_t cap = cap_ * 2;
    Var* grown = static_cast<Var*>(::operator new(sizeof(Var) * cap));
    for (size_t i = 0; i < size_; ++i)
      new (&grown[i]) Var(std::move(data_[i]));
    if (data_ != inline_) {
      for (size_t i = 0; i < size_; ++i)
        data_[i].~Var();
      ::operator delete(data_);
    }
    data_ = grown;
    cap_ = cap;
  }
  if (data_ == inline_) {
    data_[size_++] = std::move(v);
  } else {
    new (&data_[size_++]) Var(std::move(v));
  }
}

const symbol_s* names_s::operator[](size_t i) const {
  return static_cast<const T_Identifier_s*>(params->children[i])->name;
}

}  // namespace sigil
