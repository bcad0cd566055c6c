// The evaluators of every rule.
//
// Each evaluator keeps the contract of rules/contract.h and follows its rule: the general path.
// Where the parser recognised a form with a shorter way (rules/shape.h), the evaluator takes it
// and reads its operands where they live; a loop, and a function's body when it is called, run
// resolved (rules/code.h). The operators' rules themselves are the same on every path
// (rules/operators.h).
//
// The numbers in the checks are the lines the error texts show: child(i, L) and rule(i, L) fail
// as a bounds error of module `rules` at line L when child i is missing, the contract's checks
// take theirs from rules/contract.h, and the others are the line of the check they stand for.
//
// A node that hands its single child's value up is passed over by the short paths (its
// evaluation starts where its child's does): the code marked "general path only" runs only in
// the build that takes the general path everywhere.
#include "rules/rule_eval.h"

#include <vector>

#include "core/depth.h"
#include "core/error.h"
#include "core/memory.h"
#include "core/paths.h"
#include "lexer/common.h"
#include "rules/code.h"
#include "rules/contract.h"
#include "rules/operators.h"
#include "rules/shape.h"
#include "values/heap.h"

namespace sigil {
namespace {

constexpr std::string_view kFile = kEvalFile;
constexpr std::string_view kModule = "rules";

inline Var eval_child(const R_s* n, uint32_t i, unsigned line, context_s* frame) {
  return eval_value(n->rule(i, line)->fast(), frame);
}

// The nodes of a left spine, innermost last; a few inline, more on the heap.
struct spine_s {
  static constexpr size_t kInline = 8;
  R_s* inline_[kInline];
  std::vector<R_s*> more;
  size_t size = 0;
  void push(R_s* n) {
    if (size < kInline) {
      inline_[size] = n;
    } else {
      more.push_back(n);
    }
    ++size;
  }
  R_s* pop() {
    --size;
    if (size < kInline) return inline_[size];
    R_s* n = more.back();
    more.pop_back();
    return n;
  }
};

// The value of a two-operand node of rule K: `step(m, l, acc)` gives the value of node m from
// its left operand's record, reading the right operand itself. `acc` is null, or the handle of
// the left operand when it is the value the chain has made so far, which nobody else sees. The left
// operand is a node of the same rule, or, innermost, a single-child node whose child at
// `single_line` is the chain's first operand.
//
// The general path evaluates the left operand with its own evaluator, which recurses down the
// chain. The short path walks down the left operands to the innermost node without recursing
// and applies each operator on the way back up: every node still evaluates its left operand
// completely before its right one, and a line of a million terms needs no more stack than a
// line of one.
template <kind_e K, class Step>
Var eval_binary(R_node_s<K>* top, context_s* frame, unsigned left_line, unsigned single_line,
                Step step) {
  using node_t = R_node_s<K>;
  if constexpr (!kShortPaths) {
    Var left = eval_node(top->rule(0, left_line), frame);
    return step(top, left.data, nullptr);
  }
  auto* n = static_cast<node_t*>(top->rule(0, left_line));
  enter(n, frame);
  if (n->single()) {
    // One operator, the usual case.
    operand_s left;
    read_left_operand(n->rule(0, single_line)->fast(), frame, left);
    return step(top, left.d, nullptr);
  }
  spine_s spine;
  spine.push(top);
  while (!n->single()) {
    spine.push(n);
    n = static_cast<node_t*>(n->rule(0, left_line));
    enter(n, frame);
  }
  Var acc;
  {
    operand_s left;
    read_left_operand(n->rule(0, single_line)->fast(), frame, left);
    acc = leave(n, step(spine.pop(), left.d, nullptr));
  }
  while (spine.size > 1)
    acc = leave(n, step(spine.pop(), acc.data, &acc));
  return step(spine.pop(), acc.data, &acc);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Dispatch

namespace {

// Only statements and expressions have a value; the parser puts nothing else here.
[[noreturn]] Var no_value(R_s*, context_s*) {
  assert_failure(kFile, 226);
}

constexpr eval_table_s make_eval_table() {
  eval_table_s t{};
  for (eval_fn& f : t.fn)
    f = no_value;
#define SIGIL_EVAL_ENTRY(name) \
  t.fn[name] = [](R_s* n, context_s* frame) { return static_cast<name##_s*>(n)->eval(frame); };
  SIGIL_VALUE_RULES(SIGIL_EVAL_ENTRY)
#undef SIGIL_EVAL_ENTRY
  return t;
}

}  // namespace

constinit const eval_table_s eval_table = make_eval_table();

// ---------------------------------------------------------------------------------------------
// Statements

namespace {}  // namespace

template <>
Var R_Stmts_s::eval(context_s* frame) {
  enter(this, frame);
  // The value of a list is the value of its last statement, which may be a variable's own
  // handle; a list without statements gives a new UNSET value.
  Var result;
  const child_links_s statements = children();
  for (uint32_t i = 0, n = count(); i < n; ++i) {
    R_s* statement = static_cast<R_s*>(statements[i])->fast();
    // A loop whose value nobody reads runs without making the value of each pass.
    if (kShortPaths && i + 1 < n && statement->kind == R_Stmt_For) {
      static_cast<R_Stmt_For_s*>(statement)->run(frame);
      continue;
    }
    result = eval_node(statement, frame);
  }
  if (result.is_null()) result = make_unset();
  return leave(this, std::move(result));
}

// general path only, but for a continue, break or return statement
template <>
Var R_Stmt_s::eval(context_s* frame) {
  enter(this, frame);
  Var result;
  switch (child(0, 209)->kind) {
    case R_Stmt_If:
      result = static_cast<R_Stmt_If_s*>(child(0, 215))->eval(frame);
      break;
    case R_Stmt_For:
      result = static_cast<R_Stmt_For_s*>(child(0, 218))->eval(frame);
      break;
    case R_Stmt_ForEach:
      result = static_cast<R_Stmt_ForEach_s*>(child(0, 221))->eval(frame);
      break;
    case R_Stmt_Expr:
      result = static_cast<R_Stmt_Expr_s*>(child(0, 212))->eval(frame);
      break;
    case R_Stmt_Continue:
    case R_Stmt_Break:
    case R_Stmt_Return:
      assert_failure(kFile, 224, "Continuing, breaking and returning is not implemented");
    default:
      assert_failure(kFile, 226);
  }
  return leave(this, std::move(result));
}

// general path only
template <>
Var R_Stmt_Expr_s::eval(context_s* frame) {
  enter(this, frame);
  return leave(this, eval_child(this, 0, 249, frame));
}

template <>
Var R_Stmt_If_s::eval(context_s* frame) {
  enter(this, frame);
  bool yes = eval_truth(rule(0, 272)->fast(), frame);
  return leave(this, yes ? eval_child(this, 1, 275, frame) : eval_child(this, 2, 279, frame));
}

void R_Stmt_For_s::run(context_s* frame) {
  enter(this, frame);
  if (!code) code = resolve(this, line->arena);
  code->run(code, frame);
}

Var R_Stmt_For_s::eval(context_s* frame) {
  enter(this, frame);
  if constexpr (kShortPaths) {
    // A loop runs its body again and again: it runs resolved (rules/code.h).
    if (!code) code = resolve(this, line->arena);
    return leave(this, code->eval(code, frame));
  }
  // general path only
  // An omitted clause is a placeholder token of kind T_Undefined in its place.
  ast_s* init = child(0, 305);
  ast_s* cond = child(1, 306);
  ast_s* step = child(2, 308);
  R_s* body = rule(3, 310)->fast();
  if (init->kind != T_Undefined) eval_node(static_cast<R_s*>(init)->fast(), frame);
  R_s* cond_node = cond->kind != T_Undefined ? static_cast<R_s*>(cond)->fast() : nullptr;
  R_s* step_node = step->kind != T_Undefined ? static_cast<R_s*>(step)->fast() : nullptr;
  Var result;
  for (;;) {
    if (cond_node && !eval_truth(cond_node, frame)) break;
    result = eval_node(body, frame);
    if (step_node) eval_node(step_node, frame);
  }
  if (result.is_null()) result = make_unset();
  return leave(this, std::move(result));
}

template <>
Var R_Stmt_ForEach_s::eval(context_s* frame) {
  enter(this, frame);
  assert_failure(kFile, 333, "Not yet implemented");
}

// ---------------------------------------------------------------------------------------------
// Assignment

template <>
Var R_Expr_Assign_s::eval(context_s* frame) {
  enter(this, frame);
  if (shape == SHAPE_APPEND) {
    // `s = s ~ e`: the value's left operand is the target's own record, read as e's evaluation
    // leaves it; while s holds a text, the join is the append "~=" makes.
    const R_s* name = static_cast<const R_s*>(list()[0])->fast();
    Var_data* t = lookup(static_cast<T_Identifier_s*>(name->sole()), frame);
    R_s* join = rule(2, 359)->fast();
    enter(static_cast<R_Expr_Term_s*>(join), frame);
    operand_s r;
    read_operand(join->rule(2, 774)->fast(), frame, r);
    if (t->type == STRING) {
      store_joined(t, r.d);
    } else {
      Var joined = term_value(join, t, r.d);
      assign_copy(t, joined);
    }
    return leave(this, Var::share(t));
  }
  // general path only
  if (single()) return leave(this, eval_child(this, 0, 355, frame));
  // The target first, then the value; the operator sees the target as the value's evaluation
  // left it.
  Var target = eval_child(this, 0, 355, frame);
  R_s* value_node = rule(2, 359)->fast();
  kind_e op = child(1, 361)->kind;
  operand_s value;
  read_operand(value_node, frame, value);
  assign_value(op, target.data, value.d, value.held);
  return leave(this, std::move(target));
}

// ---------------------------------------------------------------------------------------------
// Operators

template <>
Var R_Expr_OrOr_s::eval(context_s* frame) {
  enter(this, frame);
  // general path only
  if (single()) return leave(this, eval_child(this, 0, 458, frame));
  return leave(this, eval_binary(this, frame, 442, 458, [frame](R_s* m, const Var_data* l, Var*) {
                 // The right operand is skipped when the left one decides.
                 if (truth_of(l)) return make_bool(true);
                 return make_bool(eval_truth(m->rule(1, 448)->fast(), frame));
               }));
}

template <>
Var R_Expr_AndAnd_s::eval(context_s* frame) {
  enter(this, frame);
  // general path only
  if (single()) return leave(this, eval_child(this, 0, 501, frame));
  return leave(this, eval_binary(this, frame, 485, 501, [frame](R_s* m, const Var_data* l, Var*) {
                 if (!truth_of(l)) return make_bool(false);
                 return make_bool(eval_truth(m->rule(1, 491)->fast(), frame));
               }));
}

namespace {

// "|", "^", "&": both operands evaluated, then converted, left first.
template <kind_e K>
Var eval_bitwise(R_node_s<K>* self, context_s* frame, unsigned left, unsigned right,
                 unsigned single) {
  enter(self, frame);
  // general path only
  if (self->single()) return leave(self, eval_child(self, 0, single, frame));
  return leave(
      self, eval_binary(self, frame, left, single, [frame, right](R_s* m, const Var_data* l, Var*) {
        operand_s r;
        read_operand(m->rule(1, right)->fast(), frame, r);
        return make_integer(bitwise_value(K, l, r.d));
      }));
}

}  // namespace

template <>
Var R_Expr_Or_s::eval(context_s* frame) {
  return eval_bitwise(this, frame, 528, 529, 536);
}

template <>
Var R_Expr_Xor_s::eval(context_s* frame) {
  return eval_bitwise(this, frame, 563, 564, 571);
}

template <>
Var R_Expr_And_s::eval(context_s* frame) {
  return eval_bitwise(this, frame, 598, 599, 606);
}

template <>
Var R_Expr_Cmp_s::eval(context_s* frame) {
  enter(this, frame);
  // general path only
  if (single()) return leave(this, eval_child(this, 0, 746, frame));
  return leave(this, eval_binary(this, frame, 633, 746, [frame](R_s* m, const Var_data* l, Var*) {
                 operand_s r;
                 read_operand(m->rule(2, 634)->fast(), frame, r);
                 return make_number(cmp_number(m, l, r.d));
               }));
}

template <>
Var R_Expr_Term_s::eval(context_s* frame) {
  enter(this, frame);
  // general path only
  if (single()) return leave(this, eval_child(this, 0, 809, frame));
  return leave(
      this, eval_binary(this, frame, 773, 809, [frame](R_s* m, const Var_data* l, Var* acc) {
        operand_s r;
        read_operand(m->rule(2, 774)->fast(), frame, r);
        // The text joined so far, which only the chain holds, grows in place.
        if (acc && acc->data->refs == 1 && acc->data->type == STRING && term_operator(m) == T_Cat) {
          store_joined(acc->data, r.d);
          return std::move(*acc);
        }
        return term_value(m, l, r.d);
      }));
}

template <>
Var R_Expr_Factor_s::eval(context_s* frame) {
  enter(this, frame);
  // general path only
  if (single()) return leave(this, eval_child(this, 0, 864, frame));
  return leave(this, eval_binary(this, frame, 835, 864, [frame](R_s* m, const Var_data* l, Var*) {
                 operand_s r;
                 read_operand(m->rule(2, 836)->fast(), frame, r);
                 return make_number(factor_number(m, l, r.d));
               }));
}

template <>
Var R_Expr_Prefix_s::eval(context_s* frame) {
  enter(this, frame);
  // general path only
  if (single()) return leave(this, eval_child(this, 0, 901, frame));
  // Prefix operators are accepted by the grammar only; the operand is not evaluated.
  assert_failure(kFile, 889, "Not implemented");
}

// ---------------------------------------------------------------------------------------------
// Postfix forms

namespace {

// "args", bound to the array of the argument copies, itself holding the copies: each parameter
// and its element of "args" are one record.
void bind_args(context_s* f, var_list_s& copies) {
  size_t n = copies.size();
  arr_buf_s* all = n ? arr_buf_s::allocate(n) : nullptr;
  Var value = make_array(all);
  for (size_t i = 0; i < n; ++i)
    all->elems()[i] = copies[i];
  const symbol_s* name = args_symbol;
  if constexpr (kShortPaths) {
    f->vars.append(name, std::move(value), name->hash);  // the frame is new
  } else {
    f->set(name, std::move(value));
  }
}

// The frames of calls whose frame nothing can hold once they return (see call_info_s): one kept
// for each of the first levels of nesting, and used again by the next call at its level. A
// call holds its level for as long as it runs, so no two running calls share one.
constexpr size_t kKeptFrames = 1024;
context_s* kept_frames[kKeptFrames];

context_s* kept_frame(size_t level) {
  context_s*& f = kept_frames[level];
  if (!f) f = context_s::make(nullptr);
  return f;
}

// Lets go of what a kept frame's call bound, when the call returns or fails.
struct bindings_s {
  context_s* frame;
  ~bindings_s() {
    if (frame) frame->drop_bindings();
  }
};
// The same for the usual call, whose frame keeps its `params` parameters' names for the next
// call (see context_s::keep_parameters). Inline: as a call of its own it cost a call of `f(s)` 2 %.
struct parameters_s {
  context_s* frame;
  uint32_t params;
  [[gnu::always_inline]] ~parameters_s() { frame->keep_parameters(params); }
};

// What a call of the function or closure value `fn` of kind `kind` needs (see call_info_s).
[[gnu::always_inline]] inline call_info_s& call_info_of(const closure_s* fn, var_type_e kind) {
  return kind == FUNCTION ? static_cast<R_Lit_Function_s*>(fn->node)->call
                          : static_cast<R_Lit_Closure_s*>(fn->node)->call;
}

// The body of the literal `node`, run in its call's frame `f`, whose bindings are made.
[[gnu::always_inline]] inline Var run_body(R_s* node, call_info_s& info, context_s* f) {
  if constexpr (kShortPaths) {
    // The literal's body was checked when it was parsed (see call_info_s::body).
    const op_s* code = info.code ? info.code : body_code(node, info);
    return code->eval(code, f);
  }
  R_s* body = node->rule(1, 971);
  check(body->kind == R_Stmts, kFile, 972);
  return eval_node(body->fast(), f);
}
// The same, its value read as an operand before the call's frame lets go of its bindings: a
// number stays on the stack, and a record of the frame (a parameter, an element of a local
// array) gets a handle of its own, as the value the body evaluates to would have. So does a
// string literal's text, which belongs to the function's line: what the caller evaluates next
// may let go of the function.
[[gnu::always_inline]] inline void read_body(R_s* node, call_info_s& info, context_s* f,
                                             operand_s& o) {
  const op_s* code = info.code ? info.code : body_code(node, info);
  code->read(code, f, o);
  if (o.d == &o.own) {
    if (o.own.type != STRING) return;
    o.held = make_string(text_s(counted<text_buf_s>::share(o.own.str_val)));
    o.d = o.held.data;
  } else if (!o.held.data) {
    o.held = Var::share(const_cast<Var_data*>(o.d));
  }
}

// Runs the body of the function or closure value `fn` of kind `kind` with `copies`, the copies
// of its arguments, which the list holds for the binding, whatever a rebinding of "args" drops.
// It and call() stay out of line: the usual call (call_records) is then small enough for the
// compiler to inline what it does.
[[gnu::noinline]] Var invoke(const closure_s* fn, var_type_e kind, var_list_s& copies,
                             context_s* frame) {
  // Hold the literal's line, whose arena holds the body: the body may overwrite the value that
  // `fn` belongs to.
  source_ref line = fn->line;
  R_s* node = fn->node;
  call_info_s& info = call_info_of(fn, kind);
  // A function's frame has no parent, so its body sees no variable of any other frame; a
  // closure's body sees the frame its value holds.
  context_s* parent = kind == CLOSURE ? fn->ctx.get() : nullptr;
  frame_ref call_frame;
  context_s* f;
  if (kShortPaths && !info.captures && depth.level < kKeptFrames) {
    f = kept_frame(depth.level);
    f->drop_bindings();  // what the usual call at this level kept
    f->parent = frame_ref::share(parent);
  } else {
    call_frame = frame_ref::adopt(context_s::make(parent));
    f = call_frame.get();
  }
  bindings_s drop_when_done{call_frame ? nullptr : f};
  size_t n = copies.size();
  R_s* params = node->rule(0, 966);
  if constexpr (kShortPaths) {
    // Nothing but the body sees the frame, so its bindings are made in the order that gives the
    // same frame: "args" first, where the body can see it at all (see call_info_s), then the
    // parameters, appended unless one rebinds. A missing argument fails before any binding,
    // which the failure would drop anyway.
    if (info.params > n) bounds_failure(kModule, 968);
    if (info.needs_args) bind_args(f, copies);
    for (uint32_t i = 0; i < info.params; ++i) {
      const symbol_s* name = static_cast<const T_Identifier_s*>(params->children()[i])->name;
      if (info.rebinds) {
        f->set(name, copies[i]);
      } else {
        // The frame takes the list's handle: a frame keeps what a rebinding would replace.
        f->vars.append(name, std::move(copies[i]), name->hash);
      }
    }
  } else {
    bind_args(f, copies);
    names_s names = static_cast<R_Params_s*>(params)->eval(frame);
    for (size_t i = 0; i < names.size(); ++i) {
      if (i >= n) bounds_failure(kModule, 968);
      f->set(names[i], copies[i]);
    }
  }
  return run_body(node, info, f);
}

// Calls the value of `callee` with the arguments of `arg_list`. The callee may be a variable's
// own record, read where it lives: its kind is read after the arguments, which may change it,
// and nothing of it once the body runs, which may overwrite it.
[[gnu::noinline]] Var call(const Var_data* callee, R_Arguments_s* arg_list, context_s* frame) {
  // A call is one level of nesting, however deep its body's expressions go.
  depth_guard_s guard;
  var_list_s args;
  arg_list->eval(frame, args);
  check(callee != nullptr, "var", 174);
  var_type_e kind = callee->type;
  if (kind != FUNCTION && kind != CLOSURE) return make_unset();
  // The callee works on copies of the arguments, made first to last.
  for (size_t i = 0; i < args.size(); ++i)
    args[i] = dup_record(args[i].data);
  return invoke(callee->fn_val, kind, args, frame);
}

}  // namespace

namespace {

// A call of `callee` with the records of its `n` arguments (see detail::call_records); `N` is n
// where the call site knows it, else kRuntime. With `o`, the call's value is read into it as an
// operand (see read_body), and nothing is returned.
constexpr uint32_t kRuntime = ~0u;
template <uint32_t N>
[[gnu::always_inline]] inline Var call_with(const Var_data* callee, const Var_data* const* value,
                                            uint32_t n, context_s* frame, operand_s* o) {
  if constexpr (N != kRuntime) n = N;
  var_type_e kind = callee->type;
  if (kind != FUNCTION && kind != CLOSURE) return make_unset();
  const closure_s* fn = callee->fn_val;
  call_info_s& info = call_info_of(fn, kind);
  if (kShortPaths && info.plain && n <= call_info_s::kNamed && depth.level < kKeptFrames) {
    // The usual call: nothing but the body sees its frame, which binds the parameters alone, in
    // order, so each copy is bound as it is made, without a list of them. The copies of extra
    // arguments are made and dropped; a missing argument fails once every copy is made, as the
    // general path has it.
    source_ref line = fn->line;  // the body may overwrite the value `fn` belongs to
    R_s* node = fn->node;
    context_s* f = kept_frame(depth.level);
    auto& kept = f->vars.entries;
    // Whether the last call at this level was of this function, whose parameters' names the
    // frame kept: then a call with as many arguments binds them where they are.
    const bool named = n == info.params && f->params_of == info.id;
    if (!named) f->drop_bindings();
    if (kind == CLOSURE) f->parent = frame_ref::share(fn->ctx.get());
    parameters_s drop_when_done{f, info.params};
    if (named) {
      // The copies' one check: any copy that would fail, the first one fails, before anything
      // is copied (a copy of another kind checks again, deeper, as its guard does).
      if (n) check_leaf_level();
      for (uint32_t i = 0; i < n; ++i)
        kept[i].value = dup_record<true>(value[i]);
    } else {
      // The names bound are among the first parameters, which the call info names.
      const uint32_t bound = info.params < n ? info.params : n;
      for (uint32_t i = 0; i < n; ++i) {
        Var copy = dup_record(value[i]);
        if (i >= bound) continue;  // made and dropped
        const symbol_s* name = info.names[i];
        f->vars.append(name, std::move(copy), name->hash);
      }
      if (info.params > n) bounds_failure(kModule, 968);
      f->params_of = info.id;
    }
    if (o) {
      read_body(node, info, f, *o);
      return Var();
    }
    return run_body(node, info, f);
  }
  var_list_s copies;
  for (uint32_t i = 0; i < n; ++i)
    copies.push_back(dup_record(value[i]));
  return invoke(fn, kind, copies, frame);
}

}  // namespace

Var detail::call_records(const Var_data* callee, const Var_data* const* value, uint32_t n,
                         context_s* frame) {
  return call_with<kRuntime>(callee, value, n, frame, nullptr);
}
template <uint32_t N>
Var detail::call_records(const Var_data* callee, const Var_data* const* value, context_s* frame) {
  return call_with<N>(callee, value, N, frame, nullptr);
}
template <uint32_t N>
void detail::call_records(const Var_data* callee, const Var_data* const* value, context_s* frame,
                          operand_s& o) {
  Var v = call_with<N>(callee, value, N, frame, &o);
  if (v.data) {
    o.held = std::move(v);
    o.d = o.held.data;
  }
}
template Var detail::call_records<0>(const Var_data*, const Var_data* const*, context_s*);
template Var detail::call_records<1>(const Var_data*, const Var_data* const*, context_s*);
template Var detail::call_records<2>(const Var_data*, const Var_data* const*, context_s*);
template Var detail::call_records<3>(const Var_data*, const Var_data* const*, context_s*);
template Var detail::call_records<4>(const Var_data*, const Var_data* const*, context_s*);
template void detail::call_records<0>(const Var_data*, const Var_data* const*, context_s*,
                                      operand_s&);
template void detail::call_records<1>(const Var_data*, const Var_data* const*, context_s*,
                                      operand_s&);
template void detail::call_records<2>(const Var_data*, const Var_data* const*, context_s*,
                                      operand_s&);
template void detail::call_records<3>(const Var_data*, const Var_data* const*, context_s*,
                                      operand_s&);
template void detail::call_records<4>(const Var_data*, const Var_data* const*, context_s*,
                                      operand_s&);

Var detail::call(const Var_data* callee, R_Arguments_s* arg_list, context_s* frame) {
  return sigil::call(callee, arg_list, frame);
}

namespace {

Var subrange(const Var& array, int64_t a, int64_t b) {
  const arr_buf_s* src = array.data->arr_val;
  const int64_t len = src ? src->len : 0;
  bool reversed = false;
  if (b < a) {
    std::swap(a, b);
    reversed = true;
  }
  if (a < 0) a += len;
  if (b < 0) b += len;
  // A start after the end, or more places than an array can have, makes no array.
  if (b < a || static_cast<uint64_t>(b) - static_cast<uint64_t>(a) > UINT32_MAX)
    bounds_failure(kModule, 1025);
  const int64_t n = b - a;
  // Every place gets a record of its own: a request beyond the machine fails before any is made.
  check_request(static_cast<size_t>(n) * (sizeof(Var) + sizeof(Var_data)));
  arr_buf_s* places = n ? arr_buf_s::allocate(static_cast<size_t>(n)) : nullptr;
  Var result = make_array(places);
  if (n > len) {
    // More places than elements: the elements from a on, as far as the array reaches, then
    // UNSET values.
    int64_t j = 0;
    if (a >= 0)
      for (; a + j < len && j < n; ++j)
        places->elems()[j] = src->elems()[a + j].dup();
    for (; j < n; ++j)
      places->elems()[j] = make_unset();
  } else {
    for (int64_t j = 0; j < n; ++j) {
      int64_t at = a + j;
      if (at < 0 || at >= len) bounds_failure(kModule, 1036);
      places->elems()[j] = src->elems()[at].dup();
    }
  }
  if (reversed && places) {
    Var* e = places->elems();
    for (int64_t i = 0, k = n - 1; i < k; ++i, --k)
      std::swap(e[i], e[k]);
  }
  return result;
}

Var index(Var target, R_Index_s* index_list, context_s* frame) {
  if constexpr (kShortPaths) {
    if (index_list->single()) {
      // One index, as in every loop over an array or a map: read as an operand, without a
      // list of values.
      enter(index_list, frame);
      operand_s key;
      read_operand(index_list->rule(0, 982)->fast(), frame, key);
      return element_value(target.data, key.d);
    }
  }
  var_list_s idx;
  index_list->eval(frame, idx);
  // The operand's kind is read after the index values, which may have changed it.
  switch (target.get_type()) {
    case ARRAY: {
      if (idx.size() == 0) return target.dup();
      // The element itself, so that assigning to it changes the array.
      if (idx.size() == 1) return element_value(target.data, idx[0].data);
      check_index(1, idx.size(), kModule, 1003);
      int64_t lo = idx[0].to_integer();
      int64_t hi = idx[1].to_integer();
      return subrange(target, lo, hi);
    }
    case MAP: {
      if (idx.size() == 0) return make_unset();
      return element_value(target.data, idx[0].data);
    }
    default:
      return make_unset();
  }
}

// The value of suffix m applied to its operand's value.
Var postfix_step(R_s* m, Var operand, context_s* frame) {
  ast_s* suffix = m->child(1, 929);
  switch (suffix->kind) {
    case T_Identifier:
      return operand.member(static_cast<T_Identifier_s*>(m->child(1, 932))->name);
    case T_AddAdd:
    case T_SubSub: {
      // The old value as a copy; then the operand's own record becomes the integer.
      Var old = operand.dup();
      int64_t v = operand.to_integer();
      operand.set_integer(suffix->kind == T_AddAdd ? wrap_add(v, 1) : wrap_sub(v, 1));
      return old;
    }
    case R_Arguments:
      return call(operand.data, static_cast<R_Arguments_s*>(m->rule(1, 946)), frame);
    case R_Index:
      return index(std::move(operand), static_cast<R_Index_s*>(m->rule(1, 982)), frame);
    default:
      assert_failure(kFile, 1073);
  }
}

}  // namespace

Var detail::postfix_step(R_s* m, Var operand, context_s* frame) {
  return sigil::postfix_step(m, std::move(operand), frame);
}

namespace {

// A chain of postfix suffixes (f(1)(2)[3].x) is evaluated like an operator chain: the operand
// of each suffix is the value of everything written before it, evaluated first; the short path
// walks the chain without recursing (see eval_binary).
[[gnu::noinline]] Var postfix_chain(R_Expr_Postfix_s* self, context_s* frame) {
  enter(self, frame);
  // general path only
  if (self->single()) return leave(self, eval_child(self, 0, 1078, frame));
  if constexpr (!kShortPaths)
    return leave(self, postfix_step(self, eval_node(self->rule(0, 927), frame), frame));
  auto* n = static_cast<R_Expr_Postfix_s*>(self->rule(0, 927));
  enter(n, frame);
  if (n->single()) {
    // One suffix, the usual case.
    Var operand = leave(n, eval_child(n, 0, 1078, frame));
    return leave(self, postfix_step(self, std::move(operand), frame));
  }
  spine_s spine;
  spine.push(self);
  while (!n->single()) {
    spine.push(n);
    n = static_cast<R_Expr_Postfix_s*>(n->rule(0, 927));
    enter(n, frame);
  }
  Var acc = leave(n, eval_child(n, 0, 1078, frame));
  while (spine.size)
    acc = leave(self, postfix_step(spine.pop(), std::move(acc), frame));
  return acc;
}

}  // namespace

template <>
Var R_Expr_Postfix_s::eval(context_s* frame) {
  return postfix_chain(this, frame);
}

// ---------------------------------------------------------------------------------------------
// Primaries and literals

template <>
Var R_Expr_Primary_s::eval(context_s* frame) {
  check(frame != nullptr, kFile, 1089);
  check(kind == R_Expr_Primary, kFile, 1090);
  check(count() != 0, kFile, 1092);
  check(children()[0] != nullptr, kFile, 1093);
  ast_s* c = children()[0];
  switch (c->kind) {
    case T_Identifier:
      // The variable's own record: found in this frame or an enclosing one, or new here.
      return leave(this, Var::share(lookup(static_cast<T_Identifier_s*>(c), frame)));
    case T_String:
      // A new value sharing the literal's text.
      return leave(this, make_string(static_cast<T_String_s*>(c)->value));
    case T_Integer:
      return leave(this, make_integer(static_cast<T_Integer_s*>(c)->value));
    case T_Float:
      return leave(this, make_float(static_cast<double>(static_cast<T_Float_s*>(c)->value)));
    // general path only: a bracketed expression or a literal
    case R_Expr_Assign:
    case R_Lit_Array:
    case R_Lit_Map:
    case R_Lit_Aggregate:
    case R_Lit_Closure:
    case R_Lit_Function:
      return leave(this, eval_node(static_cast<R_s*>(c)->fast(), frame));
    default:
      assert_failure(kFile, 1137);
  }
}

template <>
Var R_Lit_Array_s::eval(context_s* frame) {
  enter(this, frame);
  arr_buf_s* elems = count() ? arr_buf_s::allocate(count()) : nullptr;
  Var result = make_array(elems);
  // The elements are the handles their expressions gave: a variable named as an element is
  // shared until the array is copied.
  for (uint32_t i = 0; i < count(); ++i)
    elems->elems()[i] = eval_child(this, i, 1163, frame);
  return leave(this, std::move(result));
}

template <>
Var R_Lit_Map_s::eval(context_s* frame) {
  enter(this, frame);
  var_map_s* m = count() ? new var_map_s() : nullptr;
  Var result = make_map(m);
  for (uint32_t i = 0; i < count(); i += 2) {
    Var key = eval_child(this, i, 1190, frame);
    Var value = eval_child(this, i + 1, 1191, frame);
    // A key that is already present keeps its first handle and takes the new value.
    m->set(key, std::move(value));
  }
  return leave(this, std::move(result));
}

template <>
Var R_Lit_Aggregate_s::eval(context_s* frame) {
  enter(this, frame);
  agg_map_s* m = count() ? new agg_map_s() : nullptr;
  Var result = make_aggregate(m);
  for (uint32_t i = 0; i < count(); i += 2) {
    const symbol_s* name = static_cast<T_Identifier_s*>(child(i, 1219))->name;
    Var value = eval_child(this, i + 1, 1220, frame);
    m->set(name, std::move(value));
  }
  return leave(this, std::move(result));
}

Var R_Lit_Function_s::eval(context_s* frame) {
  enter(this, frame);
  return leave(this, make_function(this, line));
}

Var R_Lit_Closure_s::eval(context_s* frame) {
  enter(this, frame);
  // The frame itself, not a copy: copying the value later takes the snapshot.
  return leave(this, make_closure(frame, this, line));
}

namespace {
// The values of a list of expressions (arguments, indexes), first to last.
template <kind_e K>
void eval_list(R_node_s<K>* list, context_s* frame, var_list_s& out) {
  enter(list, frame);
  for (uint32_t i = 0; i < list->count(); ++i) {
    out.push_back(eval_value(static_cast<R_s*>(list->children()[i])->fast(), frame));
    check(!out[i].is_null(), kFile, contract_of<K>.result);
  }
}
}  // namespace

void R_Arguments_s::eval(context_s* frame, var_list_s& out) {
  eval_list(this, frame, out);
}

void R_Index_s::eval(context_s* frame, var_list_s& out) {
  eval_list(this, frame, out);
}

// general path only: a call takes its names from the literal's call info otherwise
names_s R_Params_s::eval(context_s* frame) {
  enter(this, frame);
  names_s names{this};
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i]->view().empty())
      assert_failure(kFile, contract_of<R_Params>.result, names[i]->view());
  return names;
}

}  // namespace sigil
