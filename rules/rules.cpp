// The small list records of evaluation.
#include "rules/rules.h"

#include <new>

namespace sigil {

// Destroys just the first size_ slots, as the rest are raw storage, and frees only a heap buffer.
var_list_s::~var_list_s() {
  for (size_t i = 0; i < size_; ++i)
    data_[i].~Var();
  if (data_ != reinterpret_cast<Var*>(inline_)) ::operator delete(data_);
}

// Called when size_ reaches cap_, so capacity goes 4, 8, 16.
void var_list_s::grow() {
  size_t cap = cap_ * 2;
  Var* grown = static_cast<Var*>(::operator new(sizeof(Var) * cap));
  for (size_t i = 0; i < size_; ++i) {
    new (&grown[i]) Var(std::move(data_[i]));
    data_[i].~Var();
  }
  if (data_ != reinterpret_cast<Var*>(inline_)) ::operator delete(data_);
  data_ = grown;
  cap_ = cap;
}

// Neither index nor cast is checked: i must be below size().
const symbol_s* names_s::operator[](size_t i) const {
  return static_cast<const T_Identifier_s*>(params->children()[i])->name;
}

}  // namespace sigil
