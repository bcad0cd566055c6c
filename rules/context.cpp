// Frames: making and recycling them, bindings, lookup, snapshot copies and the text form.
#include "rules/context.h"

#include <string>

#include "core/error.h"

namespace sigil {
namespace {

// The frames' checks belong to the evaluator's file.
constexpr std::string_view kFile = "rule_eval";

// Frames come and go with every call: the ones let go are kept, with the room their bindings
// took, for the next calls.
constexpr size_t kSpareFrames = 1024;
std::vector<context_s*>& spare_frames() {
  // Room for every frame kept, had at once: keeping a frame happens while values are released,
  // which must not ask for memory.
  static auto* spare = [] {
    auto* v = new std::vector<context_s*>();
    v->reserve(kSpareFrames);
    return v;
  }();
  return *spare;
}

}  // namespace

context_s* context_s::make(context_s* parent) {
  context_s* c;
  auto& spare = spare_frames();
  if (!spare.empty()) {
    c = spare.back();
    spare.pop_back();
    c->refs = 1;
  } else {
    c = new context_s();
  }
  c->parent = frame_ref::share(parent);
  return c;
}

void context_s::recycle(context_s* c) {
  c->drop_bindings();
  auto& spare = spare_frames();
  if (spare.size() < kSpareFrames && c->vars.entries.capacity() <= 64) {
    spare.push_back(c);
  } else {
    delete c;
  }
}

void context_s::keep_parameters_slow(size_t k) {
  if (!retired.empty() || vars.size() < k || !vars.truncate(k)) return drop_bindings();
  for (size_t i = 0; i < k; ++i)
    vars.entries[i].value = Var();
  if (parent) parent.reset(nullptr);
}

Var_data* lookup_slow(T_Identifier_s* id, context_s* frame) {
  const symbol_s* name = id->name;
  if constexpr (!kShortPaths) return frame->get(name).data;  // the frame holds what it returns
  check(!name->view().empty(), kFile, 84);
  for (context_s* c = frame; c; c = c->parent.get()) {
    int64_t at = c->vars.find(name, name->hash);
    if (at < 0) continue;
    if (c == frame) id->cached_at = static_cast<uint32_t>(at);
    if (c == frame->parent.get() && (id->cached_outer & T_Identifier_s::kMayBeOuter))
      id->cached_outer = static_cast<uint32_t>(at) | T_Identifier_s::kMayBeOuter;
    return c->vars.entries[at].value.data;
  }
  Var v = frame->get(name);
  id->cached_at = static_cast<uint32_t>(frame->vars.size() - 1);
  return v.data;
}

Var context_s::find(const symbol_s* name) {
  check(!name->view().empty(), kFile, 84);
  for (context_s* c = this; c; c = c->parent.get()) {
    int64_t at = c->vars.find(name, name->hash);
    if (at >= 0) return c->vars.entries[at].value;
  }
  return Var();
}

bool context_s::has(const symbol_s* name) {
  return !find(name).is_null();
}

Var context_s::get(const symbol_s* name) {
  Var v = find(name);
  if (!v.is_null()) return v;
  // Created in this frame, the innermost, wherever the search ended.
  v = make_unset();
  vars.append(name, v, name->hash);
  check(has(name), kFile, 32);
  check(!v.is_null(), kFile, 33);
  return v;
}

void context_s::set(const symbol_s* name, Var v) {
  const Var_data* bound = v.data;
  int64_t at = vars.find(name, name->hash);
  if (at < 0) {
    at = static_cast<int64_t>(vars.size());
    vars.append(name, std::move(v), name->hash);
  } else {
    // The replaced record stays alive with the frame (see context_s).
    retired.push_back(std::move(vars.entries[at].value));
    vars.entries[at].value = std::move(v);
  }
  // This frame is searched first, so its entry is what has() and get() find.
  check(vars.entries[at].key == name, kFile, 58);
  check(vars.entries[at].value.data == bound, kFile, 59);
}

context_s* context_s::dup() {
  context_s* copy = make(nullptr);
  try {
    for (const auto& e : vars.entries)
      copy->vars.append(e.key, e.value.dup(), e.hash);
  } catch (...) {
    release(copy);
    throw;
  }
  return copy;
}

text_s context_s::toString() {
  std::string out;
  for (context_s* c = this; c; c = c->parent.get()) {
    out += "Stack frame\r\n";
    for (const auto& e : c->vars.entries) {
      out += '\'';
      out += e.key->view();
      out += "' -> ";
      out += e.value.toString().view();
      out += "\r\n";
    }
  }
  return text_s::copy_of(out);
}

}  // namespace sigil
