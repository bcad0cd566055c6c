# Deeply nested and self-containing values: built, copied, indexed and written out, or failing
# cleanly with "Stack Overflow"; long flat expressions need no nesting at all.

=== a deeply nested array literal is built, copied and taken apart; deeper ones fail
> x = \<[\>{100000}1\<]\>{100000}; 0;
= print_var(0);
> y = x; y[0][0][0][0][0][0][0][0][0][0];
= print_var([\<[ 0 : \>{99989}1\<, ]\>{99989}]);
> x = \<[\>{300000}1\<]\>{300000}; 0;
=parse Exception: Stack Overflow
> x[0][0];
= print_var([\<[ 0 : \>{99997}1\<, ]\>{99997}]);

=== a map that holds its own record as a key cannot be written out
> a = 1; m = [: a : 1]; a = m; a;
=print Exception: Stack Overflow
> 3;
= print_var(3);

=== a million operands of one level need no nesting at all
> \<1 + \>{999999}1;
= print_var(1000000);
> n = 0; \<n = n + 1 || \>{100000}0; n;
= print_var(1);
> f = {{() f;}}; f\<()\>{300000}; 0;
= COPYING CONTEXT --------------------
= print_var(0);

=== a value stored one level under the limit: every form stores it, or none does
# `a` is 249,999 levels deep, so a copy of `[a]` is 250,000: the last level allowed. Forms that
# take over a fresh array (a literal's, a subrange's, a returned one) count its level as the copy
# would.
> a = \<[\>{249998}\<]\>{249998}; a = [a]; c = [0]; 0;
= print_var(0);
> b = [a]; b = [a, 1]; b = [a][0, 1]; c[0] = [a]; p.x = [a]; b = {(y) [a];}(0); 0;
= print_var(0);
> b = {: x : a}; b = [: 1 : a]; b = a; 0;
= print_var(0);

=== a value stored at the limit: every form refuses it
# With `a` 250,000 levels deep, a copy of `[a]` would be one level too deep, however it is stored.
> a = \<[\>{249998}\<]\>{249998}; a = [a]; a = [a]; c = [0]; 0;
= print_var(0);
> b = [a];
= Exception: Stack Overflow
> b = [a, 1];
= Exception: Stack Overflow
> b = [a][0, 1];
= Exception: Stack Overflow
> c[0] = [a];
= Exception: Stack Overflow
> p.x = [a];
= Exception: Stack Overflow
> b = {(y) [a];}(0);
= Exception: Stack Overflow
> b = {: x : a};
= Exception: Stack Overflow
> b = [: 1 : a];
= Exception: Stack Overflow
> b ~= [a];
= Exception: Stack Overflow
> a = [a];
= Exception: Stack Overflow
> [b, c, p];
= print_var([(unset),[ 0 : 0, ],{ .x = , }]);

=== a loop that wraps a value in arrays stops at the limit
> a = \<[\>{249990}\<]\>{249990}; 0;
= print_var(0);
> # (i = 0; i < 20; i += 1) { a = [a]; }
= Exception: Stack Overflow
> i;
= print_var(10);

=== a fresh text or array stored on the last level of calls counts the level of its copy
# The innermost call is the 250,000th level: a copy made there would be one level too deep.
> f = {{(g, n) ? (n) { g(g, n - 1); } { {{() b = "x" ~ "y"; 7;}}(); }}}; f(f, 249997);
={249999} COPYING CONTEXT --------------------
= print_var(7);
> f(f, 249998);
={249999} COPYING CONTEXT --------------------
= Exception: Stack Overflow
> f = {{(g, n) ? (n) { g(g, n - 1); } { {{() b = [1, 2]; 7;}}(); }}}; f(f, 249998);
={250000} COPYING CONTEXT --------------------
= Exception: Stack Overflow
> f = {{(g, n) ? (n) { g(g, n - 1); } { {{() b = 5; 7;}}(); }}}; f(f, 249998);
={250000} COPYING CONTEXT --------------------
= print_var(7);
