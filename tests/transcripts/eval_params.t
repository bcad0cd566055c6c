# Parameters named "args": a parameter replaces the binding of "args" with its own copy, and every
# parameter after it is still bound to its argument.

=== a parameter named args replaces the args binding and later parameters keep theirs
> {{(args, y) y;}}(1, 2);
= print_var(2);
> {{(args, y) y + 1;}}(1, 2);
= print_var(3);
> {{(args, y) 1 < y;}}(1, 2);
= print_var(1);
> {{(args, y) y.p;}}(1, 2);
= print_var(UNSET);
> {{(args, y) y = 5;}}(1, 2);
= print_var(5);

=== a parameter named args first, in the middle, last and twice
> {{(x, args, y) [x, args, y];}}(1, 2, 3);
= print_var([1,2,3]);
> {{(x, y, args) [x, y, args];}}(1, 2, 3);
= print_var([1,2,3]);
> {{(args, args) args;}}(1, 2);
= print_var(2);
> {{(args) args;}}(7, 8);
= print_var(7);

=== args among repeated parameters: the later binding wins
> {{(x, x) [x, args];}}(1, 2);
= print_var([2,[ 0 : 1, 1 : 2, ]]);
> {{(x, args, x) [x, args];}}(1, 2, 3);
= print_var([3,2]);

=== a parameter named args in closure literals and in named functions and closures
> {(args, y) [args, y];}(1, 2);
= print_var([1,2]);
> f = {{(args, y) y;}}; f(1, 2);
= COPYING CONTEXT --------------------
= print_var(2);
> g = {(x, args, y) [x, args, y];}; g(1, 2, 3);
= COPYING CONTEXT --------------------
= COPYING CONTEXT --------------------
= print_var([1,2,3]);
> h = {{(args, y) args = 9; y;}}; h(1, 2);
= COPYING CONTEXT --------------------
= print_var(2);

=== a parameter named args still needs its argument
> k = {{(args, y) args;}}; k(1);
= COPYING CONTEXT --------------------
= Exception: ArrayBoundsError rules(968)

=== every kind of read of a parameter bound after one named args
> {{(args, x) ? (x > 0) { "yes"; } { "no"; }}}(1, 0);
= print_var(no);
> {{(args, f) f;}}("1_0", "x y");
= print_var(x y);
> {{(args, y) 5 + y;}}(0, 2);
= print_var(7);
> {{(args, a) 4(a);}}(0, 1);
= print_var(UNSET);
> {{(args, b) a = 1; a ~= b += -4;}}(0, 9);
= print_var(15);
> {{(args, x) x[0] *= 3;}}(0, [7]);
= print_var(21);
> {{(args, i) i = 8;}}(0, 2);
= print_var(8);
> {{(args, y) y ~= "-3";}}(0, "a");
= print_var(a-3);
> {{(args, a) a ~ 4;}}(0, "f");
= print_var(f4);
> {{(args, x) x || [];}}(0, 0);
= print_var(0);
> {{(args, b) ? (7 & b) { "yes"; } { "no"; }}}(0, 8);
= print_var(no);
> {{(args, f) f & (f = 6);}}(0, 3);
= print_var(6);
