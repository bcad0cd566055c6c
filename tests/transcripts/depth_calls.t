# Deep and runaway recursion. The nesting limit is 250,000 levels in every build type, so the
# copy notices of a runaway recursion are counted exactly.

=== a function that calls itself through its parameter runs until the limit
# One notice for the assignment, one for each call's argument: the call on the last level fails
# while its argument is evaluated, before it is copied.
> f = {{(g) g(g);}}; f(f);
={250000} COPYING CONTEXT --------------------
= Exception: Stack Overflow
> f;
= print_var(<function>);

=== ten thousand nested calls work
> f = {{(g, n) ? (n) { g(g, n - 1); } { 42; }}}; f(f, 10000);
={10002} COPYING CONTEXT --------------------
= print_var(42);
