# Statement evaluation: the value of a statement list, if-statements and for-loops, blocks that
# share the line's frame, refused continue/break/return statements, and conditions of kinds that
# have no truth value.

=== an empty line yields a new unset value
>
= print_var(UNSET);

=== a line yields the value of its last statement
> a = 1; a + 1;
= print_var(2);
> a; 5; "s";
= print_var(s);
> a;
= print_var(1);

=== an assignment statement yields the assigned variable
> a = 7;
= print_var(7);
> b = 1; a = b + 1;
= print_var(2);

=== an if-statement yields the value of the block that ran
> ? (1) { 5; } { 6; }
= print_var(5);
> ? (0) { 5; } { 6; }
= print_var(6);
> ? (1) { 1; 2; 3; } { 4; }
= print_var(3);
> x = 4; ? (x) { x; } { 0; }
= print_var(4);

=== an empty block yields a new unset value
> ? (1) { } { 6; }
= print_var(UNSET);
> ? (0) { 5; } { }
= print_var(UNSET);
> ? (0) { } { }
= print_var(UNSET);

=== a statement after an if-statement gives the line its value
> ? (1) { 5; } { } 7;
= print_var(7);
> ? (0) { } { 5; } ? (1) { 8; } { 9; }
= print_var(8);

=== only the chosen block of an if-statement runs
> ? ("") { a = 1; } { b = 2; }
= print_var(2);
> a;
= print_var(UNSET);
> ? (b) { c = 3; } { d = 4; }
= print_var(3);
> d;
= print_var(UNSET);

=== conditions take the truth value of every kind that has one
> ? ("") { 1; } { 0; }
= print_var(0);
> ? ("0") { 1; } { 0; }
= print_var(1);
> ? ([]) { 1; } { 0; }
= print_var(0);
> ? ([0]) { 1; } { 0; }
= print_var(1);
> ? ({:}) { 1; } { 0; }
= print_var(0);
> ? ({: a : 0}) { 1; } { 0; }
= print_var(0);
> ? ({{() }}) { 1; } { 0; }
= print_var(1);
> ? (u) { 1; } { 0; }
= print_var(0);
> ? (-1) { 1; } { 0; }
= print_var(1);

=== a for-loop whose result is its variable shows the value after the last step
> # (i = 0; i < 3; i++) { i; }
= print_var(3);
> i;
= print_var(3);

=== a for-loop yields the value of the last run of its body
> # (i = 0; i < 3; i++) { i + 0; }
= print_var(2);
> @ (j = 0; j < 2; j++) { j * 10; }
= print_var(10);
> # (i = 0; i < 3; i++) { }
= print_var(UNSET);
> i;
= print_var(3);

=== a for-loop whose condition is false at once runs its init only
> # (n = 1; 0; n = 9) { m = 1; }
= print_var(UNSET);
> n;
= print_var(1);
> m;
= print_var(UNSET);

=== a for-loop without init uses the variables it finds
> k = 3;
= print_var(3);
> # (; k; k -= 1) { s = k; }
= print_var(1);
> k;
= print_var(0);

=== a for-loop without condition runs until its body fails
> # (i = 0; ; i++) { r = 10 / (3 - i); }
= Exception: Integer Divide by Zero
> i;
= print_var(3);
> r;
= print_var(10);

=== variables first assigned inside blocks are visible afterwards
> ? (1) { v = 3; } { }
= print_var(3);
> v;
= print_var(3);
> # (k = 0; k < 2; k++) { w = k * 2; }
= print_var(2);
> w;
= print_var(2);
> k;
= print_var(2);

=== return, continue and break statements fail after the statements before them ran
> a = 5; #<;
= Exception: AssertError Failure rule_eval(224) Continuing, breaking and returning is not implemented
> a;
= print_var(5);
> a = 6; @< (a = 1);
= Exception: AssertError Failure rule_eval(224) Continuing, breaking and returning is not implemented
> a;
= print_var(6);
> a = 7; #>;
= Exception: AssertError Failure rule_eval(224) Continuing, breaking and returning is not implemented
> a;
= print_var(7);
> a = 8; @! 2;
= Exception: AssertError Failure rule_eval(224) Continuing, breaking and returning is not implemented
> a;
= print_var(8);

=== a break statement inside a loop fails when it is reached
> # (i = 0; i < 5; i++) { ? (i == 2) { #!; } { s = i; } }
= Exception: AssertError Failure rule_eval(224) Continuing, breaking and returning is not implemented
> i;
= print_var(2);
> s;
= print_var(1);

=== a refused statement in a block that does not run is never reached
> ? (0) { #<; } { 4; }
= print_var(4);
> # (i = 0; 0; ) { @>; }
= print_var(UNSET);

=== an if-condition that is a map or a closure fails and runs no block
> ? ([:]) { a = 1; } { a = 2; }
= Exception: Switch Default var(304)
> ? ({() 1;}) { a = 1; } { a = 2; }
= Exception: Switch Default var(304)
> m = [: 1 : 2];
= print_var([1:2]);
> ? (m) { a = 1; } { a = 2; }
= Exception: Switch Default var(304)
> a;
= print_var(UNSET);

=== a loop condition that is a map fails after the init ran
> # (j = 4; [:]; j++) { b = 1; }
= Exception: Switch Default var(304)
> j;
= print_var(4);
> b;
= print_var(UNSET);

=== a loop condition that becomes a closure fails after the runs before it
> # (j = 0; j < 1 || {() 0;}; j++) { b = j; }
= Exception: Switch Default var(304)
> j;
= print_var(1);
> b;
= print_var(0);

=== a counted loop's test and step take every comparison, and values that are not integers
> # (i = "a"; i < 3; i += 1) { i; }
= print_var(3);
> # (; j < 2; j += 1) { j; }
= print_var(2);
> j;
= print_var(2);
> # (n = 3; n > 0; n -= 1) { n; }
= print_var(0);
> # (q = 0; q < 2; q += 1) { q = "1"; }
= print_var(2);
> k = 9223372036854775807; k += 1;
= print_var(-9223372036854775808);
> k -= 1;
= print_var(9223372036854775807);
> s = "5"; s -= 2;
= print_var(3);
> a = [1]; a += 1;
= print_var(1);
> r = ""; # (i = 1; i < 4; i += 1) { ? (i == 2) { r ~= "t"; } { r ~= "f"; } } r;
= print_var(ftf);
> r = ""; # (i = 1; i < 4; i += 1) { ? (i < 2) { r ~= "t"; } { r ~= "f"; } } r;
= print_var(tff);
> r = ""; # (i = 1; i < 4; i += 1) { ? (i > 2) { r ~= "t"; } { r ~= "f"; } } r;
= print_var(fft);
> r = ""; # (i = 1; i < 4; i += 1) { ? (i <= 2) { r ~= "t"; } { r ~= "f"; } } r;
= print_var(ttf);
> r = ""; # (i = 1; i < 4; i += 1) { ? (i >= 2) { r ~= "t"; } { r ~= "f"; } } r;
= print_var(ftt);
> r = ""; # (i = 1; i < 4; i += 1) { ? (i <> 2) { r ~= "t"; } { r ~= "f"; } } r;
= print_var(tft);
> r = ""; # (i = 1; i < 4; i += 1) { ? (i <>= 2) { r ~= "t"; } { r ~= "f"; } } r;
= print_var(ttt);
> r = ""; # (i = 1; i < 4; i += 1) { ? (i != 2) { r ~= "t"; } { r ~= "f"; } } r;
= print_var(tft);
> r = ""; # (i = 1; i < 4; i += 1) { ? (i !< 2) { r ~= "t"; } { r ~= "f"; } } r;
= print_var(ftt);
> r = ""; # (i = 1; i < 4; i += 1) { ? (i !> 2) { r ~= "t"; } { r ~= "f"; } } r;
= print_var(ttf);
> r = ""; # (i = 1; i < 4; i += 1) { ? (i !<= 2) { r ~= "t"; } { r ~= "f"; } } r;
= print_var(fft);
> r = ""; # (i = 1; i < 4; i += 1) { ? (i !>= 2) { r ~= "t"; } { r ~= "f"; } } r;
= print_var(tff);
> r = ""; # (i = 1; i < 4; i += 1) { ? (i !<> 2) { r ~= "t"; } { r ~= "f"; } } r;
= print_var(ftf);
> r = ""; # (i = 1; i < 4; i += 1) { ? (i !<>= 2) { r ~= "t"; } { r ~= "f"; } } r;
= print_var(fff);

=== a counted loop reads its variable as the body leaves it, in whichever frame binds it
> r = ""; # (i = 0; i < 5; i += 1) { ? (i == 2) { i = "3"; } { } r ~= i; } r;
= print_var(0134);
> i;
= print_var(5);
> k = 9; c = {() # (k = 0; k < 3; k += 1) { } k;}; c();
= COPYING CONTEXT --------------------
= print_var(3);
> c();
= print_var(3);
> k;
= print_var(9);
> f = {{(n) s = 0; # (i = 0; i < n; i += 1) { s += i; } s;}}; t = 0; # (i = 0; i < 4; i += 1) { t += f(i); } t;
= COPYING CONTEXT --------------------
= print_var(4);
> i;
= print_var(4);
> # (i = 0; j < 3; j += 1) { i += 1; }
= print_var(3);

=== conditions that compare computed operands
> x = 2; a = [1, 5];
= print_var([1,5]);
> ? (x + 1 < 4) { "yes"; } { "no"; }
= print_var(yes);
> ? (x * 2 !> x + 1) { "yes"; } { "no"; }
= print_var(no);
> ? (a[0] < a[1]) { "yes"; } { "no"; }
= print_var(yes);
> ? (a[1] - 4 == a[0]) { "yes"; } { "no"; }
= print_var(yes);
> ? ("abc" < "b") { "yes"; } { "no"; }
= print_var(no);
> ? (1 < 2 < 3) { "yes"; } { "no"; }
= print_var(yes);
> s = ""; # (i = 0; i * i < 10; i += 1) { s ~= i; }
= print_var(0123);

=== "&&" and "||" in conditions decide by the truth of each operand and skip the rest
> x = 2; n = 0;
= print_var(0);
> ? (x && x - 2) { "yes"; } { "no"; }
= print_var(no);
> ? (x && 1 < x) { "yes"; } { "no"; }
= print_var(yes);
> ? (0 && (n = 1)) { "yes"; } { n; }
= print_var(0);
> ? (x || (n = 1)) { n; } { "no"; }
= print_var(0);
> ? (x < 1 || x > 1) { "yes"; } { "no"; }
= print_var(yes);
> ? (0 || x && 0) { "yes"; } { "no"; }
= print_var(no);
> s = ""; # (i = 0; i < 9 && i != 3; i += 1) { s ~= i; }
= print_var(012);

=== a map in a condition fails where "&&" and "||" reach it
> m = [: 1 : 1];
= print_var([1:1]);
> ? (1 && m) { "yes"; } { "no"; }
= Exception: Switch Default var(304)
> ? (0 && m) { "yes"; } { "no"; }
= print_var(no);
> ? (m < 1) { "yes"; } { "no"; }
= Exception: Switch Default var(322)

# a condition of several comparisons or logical operators uses every operand, left to right
=== chained comparisons and logic as a condition
> ? (3 < 2 < 1) { 1; } { 2; }
= print_var(1);
> ? (0 || 1 || 0) { 1; } { 2; }
= print_var(1);
> ? (1 && 0 && 1) { 1; } { 2; }
= print_var(2);

# a comparison of two literals is a condition like any other
=== a condition that compares two literals
> ? (0 < 3) { 1; } { 2; }
= print_var(1);
> ? ("b" < 3) { 1; } { 2; }
= print_var(1);
> n = 0; # (i = 0; 1 < 0; i += 1) { n += 1; } n;
= print_var(0);

# a loop whose test and step name different variables steps only the one its step names
=== a loop stepping another variable than the one it tests
> j = 0; # (i = 0; i < 3; j += 1) { i += 1; } [i, j];
= print_var([3,3]);
