// Variable frames: lookup along the parent chain, binding, snapshot copies and the text form.
#include <string>

#include "rules/rule_eval.h"
#include "tests/unit/test_util.h"

namespace sigil {
namespace {

// Checks how a chain of variable frames resolves, binds, copies and prints names. The tests build
// frames with new_frame, giving an inner frame its outer one as parent, and reach variables
// through interned symbols, so one spelling is one key. Handles are compared by their data
// pointer, because an equal value alone can't tell a shared variable from a copy.
frame_ref new_frame(context_s* parent = nullptr) {
  return frame_ref::adopt(context_s::make(parent));
}

const symbol_s* name(std::string_view n) {
  return intern(n);
}

TEST(Frame, GetCreatesAMissingNameInTheInnermostFrame) {
  frame_ref outer = new_frame();
  frame_ref inner = new_frame(outer.get());
  // A plain find reports a name bound nowhere as null; the get below has to create it instead.
  EXPECT_TRUE(inner->find(name("x")).is_null());

  Var x = inner->get(name("x"));
  ASSERT_FALSE(x.is_null());
  EXPECT_EQ(x.get_type(), UNSET);
  EXPECT_EQ(inner->vars.size(), 1u);
  EXPECT_TRUE(inner->has(name("x")));
  EXPECT_TRUE(outer->vars.empty());
  EXPECT_FALSE(outer->has(name("x")));
}

TEST(Frame, GetReturnsTheParentsOwnHandleWithoutCreating) {
  frame_ref outer = new_frame();
  Var y = make_integer(1);
  outer->set(name("y"), y);
  frame_ref inner = new_frame(outer.get());

  Var found = inner->get(name("y"));
  // Equal data pointers mean that both handles refer to one variable, not to two that hold 1.
  EXPECT_EQ(found.data, y.data);
  EXPECT_TRUE(inner->vars.empty());
  found.set_integer(2);  // a change through the handle is the parent's variable changing
  EXPECT_EQ(outer->get(name("y")).to_integer(), 2);
}

TEST(Frame, TwoReadsOfANewNameGiveTheSameHandle) {
  frame_ref f = new_frame();
  // The first get creates the unset variable and the second must find it. If each made its own, a
  // value set through one handle would be missing from the other.
  Var first = f->get(name("z"));
  Var second = f->get(name("z"));
  EXPECT_EQ(first.data, second.data);
  EXPECT_EQ(f->vars.size(), 1u);
}

TEST(Frame, SetHidesTheParentsVariable) {
  frame_ref outer = new_frame();
  Var parents = make_integer(1);
  outer->set(name("v"), parents);
  frame_ref inner = new_frame(outer.get());
  Var own = make_integer(2);
  inner->set(name("v"), own);

  // Both lookups must stop at the innermost binding, while the parent still gives its own handle.
  EXPECT_EQ(inner->get(name("v")).data, own.data);
  EXPECT_EQ(inner->find(name("v")).data, own.data);
  EXPECT_EQ(outer->get(name("v")).data, parents.data);
  EXPECT_EQ(parents.to_integer(), 1);

  Var replaced = make_integer(3);
  inner->set(name("v"), replaced);  // a second binding in the same frame replaces the first
  EXPECT_EQ(inner->vars.size(), 1u);
  EXPECT_EQ(inner->get(name("v")).data, replaced.data);
}

TEST(Frame, DupIsAParentlessSnapshotOfOwnVariables) {
  frame_ref outer = new_frame();
  outer->set(name("p"), make_integer(1));
  frame_ref inner = new_frame(outer.get());
  Var a = make_integer(10);
  Var b = make_string(text_s::copy_of("text"));
  inner->set(name("a"), a);
  inner->set(name("b"), b);

  frame_ref copy = frame_ref::adopt(inner->dup());
  ASSERT_NE(copy.get(), inner.get());
  EXPECT_EQ(copy->parent.get(), nullptr);
  ASSERT_EQ(copy->vars.size(), 2u);
  EXPECT_FALSE(copy->has(name("p")));

  Var ca = copy->get(name("a"));
  Var cb = copy->get(name("b"));
  EXPECT_NE(ca.data, a.data);
  EXPECT_NE(cb.data, b.data);
  EXPECT_EQ(ca.to_integer(), 10);
  EXPECT_EQ(cb.to_string().view(), "text");
  // Comparing the Var data is not enough for a text: two variables could still share one string
  // object.
  EXPECT_NE(cb.data->str_val, b.data->str_val);

  // Changes are tried in both directions, since a variable shared with the copy would show through
  // either handle.
  ca.set_integer(11);
  EXPECT_EQ(a.to_integer(), 10);
  a.set_integer(12);
  EXPECT_EQ(ca.to_integer(), 11);
}

TEST(Frame, DupOfAnEmptyFrameIsAnotherEmptyFrame) {
  frame_ref outer = new_frame();
  frame_ref inner = new_frame(outer.get());
  frame_ref copy = frame_ref::adopt(inner->dup());
  EXPECT_NE(copy.get(), inner.get());
  EXPECT_EQ(copy->parent.get(), nullptr);
  EXPECT_TRUE(copy->vars.empty());
}

TEST(Frame, TextListsEveryFrameOutwardsWithCrLf) {
  frame_ref outer = new_frame();
  frame_ref inner = new_frame(outer.get());
  inner->set(name("x"), make_integer(1));
  // The parent has no variables yet, but its header line is still written.
  EXPECT_EQ(inner->toString().view(), "Stack frame\r\n'x' -> 1\r\nStack frame\r\n");

  // Variables appear in binding order, each written as toString writes it.
  outer->set(name("s"), make_string(text_s::copy_of("a b")));
  // Called only for its effect: u is found nowhere, so it is created unset in the inner frame,
  // after x.
  inner->get(name("u"));
  EXPECT_EQ(inner->toString().view(),
            "Stack frame\r\n'x' -> 1\r\n'u' -> (unset)\r\nStack frame\r\n's' -> a b\r\n");
}

}  // namespace
}  // namespace sigil
