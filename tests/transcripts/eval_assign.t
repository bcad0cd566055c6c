# Assignment: the target is evaluated before the value, plain and compound assignments on every
# kind, division by zero, assignment to temporary values, the deep copy that every assignment
# stores, and the copy notice printed when a function or closure value is copied.

=== a compound assignment reads its target after the value changed it
> a = 5;
= print_var(5);
> a += a++;
= print_var(11);
> a;
= print_var(11);
> b = 5; b -= b++;
= print_var(1);
> c = 2; c *= c++;
= print_var(6);
> d = 1; d ~= d++;
= print_var(21);

=== a plain assignment of a postfix increment stores the old value
> a = 5;
= print_var(5);
> a = a++;
= print_var(5);
> a;
= print_var(5);

=== chained assignment stores independent copies
> a = b = 3;
= print_var(3);
> b = 4;
= print_var(4);
> a;
= print_var(3);
> a = 9;
= print_var(9);
> b;
= print_var(4);

=== chained compound assignments group to the right
> a = 1; b = 2; a += b += 3;
= print_var(6);
> b;
= print_var(5);

=== compound assignments on integers
> x = 10;
= print_var(10);
> x += 5;
= print_var(15);
> x -= 20;
= print_var(-5);
> x *= -3;
= print_var(15);
> x /= 4;
= print_var(3);
> x %= 2;
= print_var(1);
> x ~= 2;
= print_var(12);
> x += 1;
= print_var(13);

=== compound assignments wrap around
> y = 9223372036854775807; y += 1;
= print_var(-9223372036854775808);
> y -= 1;
= print_var(9223372036854775807);
> y *= 2;
= print_var(-2);
> m = -9223372036854775807 - 1; m /= -1;
= print_var(-9223372036854775808);
> m %= -1;
= print_var(0);

=== a numeric compound assignment of two strings stores UNSET
> s = "ab";
= print_var(ab);
> s += "x";
= print_var(UNSET);
> s;
= print_var(UNSET);
> s = "ab"; s -= "b";
= print_var(UNSET);
> s = "7"; s *= "3";
= print_var(UNSET);
> s = "9"; s /= "x";
= print_var(UNSET);

=== a numeric compound assignment of a string and an integer reads the text's digits
> s = "7"; s *= 3;
= print_var(21);
> t = 2; t -= "x5y";
= print_var(-3);

=== joining assignment on strings and integers
> s = "ab"; s ~= 1;
= print_var(ab1);
> s ~= s;
= print_var(ab1ab1);
> i = 1; i ~= 2;
= print_var(12);
> u ~= v;
= print_var();

=== joining assignment uses the text form of containers and functions
> a = [1, 2]; a ~= "";
= print_var([ 0 : 1, 1 : 2, ]);
> m = [:]; m ~= 1;
= print_var([ ]1);
> g = {: k : 1}; g ~= "!";
= print_var({ .k = 1, }!);
> n = [w];
= print_var([(unset)]);
> n ~= 0;
= print_var([ 0 : , ]0);
> f = "f"; f ~= {() 1;};
= print_var(f(closure));

=== a compound assignment to a name that no frame holds starts from UNSET
> n += 5;
= print_var(5);
> n;
= print_var(5);
> p -= 3;
= print_var(-3);
> q *= 4;
= print_var(0);
> r /= 2;
= print_var(0);
> t %= 3;
= print_var(0);
> v += w;
= print_var(UNSET);
> v;
= print_var(UNSET);

=== division and remainder assignments truncate toward zero
> x = -7; x /= 2;
= print_var(-3);
> x = -7; x %= 2;
= print_var(-1);
> x = 7; x %= -2;
= print_var(1);
> x = 7; x /= -2;
= print_var(-3);
> x = -7; x /= -2;
= print_var(3);
> x = -7; x %= -2;
= print_var(-1);

=== division by zero in an assignment keeps the old value
> a = 1;
= print_var(1);
> a /= 0;
= Exception: Integer Divide by Zero
> a;
= print_var(1);
> a %= 0;
= Exception: Integer Divide by Zero
> a /= u;
= Exception: Integer Divide by Zero
> a %= "abc";
= Exception: Integer Divide by Zero
> a /= [];
= Exception: Integer Divide by Zero
> a;
= print_var(1);

=== a failing assignment keeps what its value's evaluation changed
> a = 1; a /= a++ - 1;
= Exception: Integer Divide by Zero
> a;
= print_var(2);

=== a plain assignment whose value fails leaves the target unchanged
> y = 1; y = 2 / 0;
= Exception: Integer Divide by Zero
> y;
= print_var(1);

=== a compound assignment with a map or closure operand fails and keeps the target
> m = [:];
= print_var([]);
> x = 1; x += m;
= Exception: Switch Default var(322)
> x;
= print_var(1);
> m -= 1;
= Exception: Switch Default var(322)
> m;
= print_var([]);
> c = {() 1;};
= COPYING CONTEXT --------------------
= print_var(<closure>);
> x *= c;
= Exception: Switch Default var(322)
> x;
= print_var(1);

=== assigning to a temporary value changes only that value
> 1 = 2;
= print_var(2);
> "s" ~= "t";
= print_var(st);
> a = 3;
= print_var(3);
> (a + 0) = 5;
= print_var(5);
> a + 0 = 6;
= print_var(6);
> a;
= print_var(3);
> a++ = 9;
= print_var(9);
> a;
= print_var(4);

=== a bracketed variable or assignment is still the variable
> (a) = 7;
= print_var(7);
> a;
= print_var(7);
> (a = 1) += 2;
= print_var(3);
> a;
= print_var(3);

=== changing an element through the assigned variable leaves the source unchanged
> x = [1, 2];
= print_var([1,2]);
> y = x;
= print_var([1,2]);
> y[0] = 9;
= print_var(9);
> x;
= print_var([1,2]);
> y;
= print_var([9,2]);

=== nested arrays and aggregates are copied to the bottom
> x = [[1], {: v : 1}];
= print_var([[ 0 : 1, ],{ .v = 1, }]);
> y = x;
= print_var([[ 0 : 1, ],{ .v = 1, }]);
> y[0][0] = 5;
= print_var(5);
> y[1].v = 6;
= print_var(6);
> x;
= print_var([[ 0 : 1, ],{ .v = 1, }]);
> y;
= print_var([[ 0 : 5, ],{ .v = 6, }]);

=== an array literal shares its element variables until it is assigned
> e = 1;
= print_var(1);
> x = [e, 2];
= print_var([1,2]);
> x[0] = 7;
= print_var(7);
> e;
= print_var(1);
> [e, 2][0] = 8;
= print_var(8);
> e;
= print_var(8);

=== assigning a literal that holds the target itself twice gives two independent copies
> a = [1];
= print_var([1]);
> a = [a, a];
= print_var([[ 0 : 1, ],[ 0 : 1, ]]);
> a[0][0] = 2;
= print_var(2);
> a;
= print_var([[ 0 : 2, ],[ 0 : 1, ]]);

=== assigning a function value prints one copy notice
> f = {{() 1;}};
= COPYING CONTEXT --------------------
= print_var(<function>);
> g = f;
= COPYING CONTEXT --------------------
= print_var(<function>);
> f;
= print_var(<function>);
> {{() 1;}};
= print_var(<function>);
> f += 1;
= print_var(1);
> g ~= "";
= print_var((function));

=== assigning an array that holds a function prints the notice for the function
> a = [{{() 1;}}, 2];
= COPYING CONTEXT --------------------
= print_var([(function),2]);

=== assigning a closure prints a notice for it and for each function and closure in its frame
> c = {() 2;};
= COPYING CONTEXT --------------------
= print_var(<closure>);
> f = {{() 1;}};
= COPYING CONTEXT --------------------
= print_var(<function>);
> d = {() 3;};
= COPYING CONTEXT --------------------
= COPYING CONTEXT --------------------
= COPYING CONTEXT --------------------
= print_var(<closure>);
> e = d;
= COPYING CONTEXT --------------------
= COPYING CONTEXT --------------------
= COPYING CONTEXT --------------------
= print_var(<closure>);
> {() 4;};
= print_var(<closure>);

=== a chained assignment of a closure copies it twice
> a = b = {() 1;};
= COPYING CONTEXT --------------------
= COPYING CONTEXT --------------------
= print_var(<closure>);

=== a value assigned from an assignment is copied, not taken over
> x = (a = [1, [2]]); x[1][0] = 9;
= print_var(9);
> a;
= print_var([1,[ 0 : 2, ]]);

=== a name assigned its own text joined with one operand
> s = "ab"; s = s ~ "c"; s = s ~ 1; s;
= print_var(abc1);
> s = s ~ s;
= print_var(abc1abc1);
> t = 5; t = t ~ 6;
= print_var(UNSET);
> t = 5; t = t ~ "a";
= print_var(5a);
> u = "x"; u = u ~ (u = 5);
= print_var(UNSET);
> v = "x"; v = v ~ (v = "y");
= print_var(yy);
> w = "x"; k = w; w = w ~ "z"; k;
= print_var(x);

# a value a variable holds is copied, not moved, when a chained assignment stores it once more
=== a chained assignment copies the value the inner target holds
> a = "abc"; b = (c = a); [a, b, c];
= print_var([abc,abc,abc]);
> a = [1, 2]; b = (c = a); [a, b, c];
= print_var([[ 0 : 1, 1 : 2, ],[ 0 : 1, 1 : 2, ],[ 0 : 1, 1 : 2, ]]);

# each call returning a text literal gives a text of its own: two of them are different keys
=== the texts two calls return are stored apart
> f = {{() "abc";}};
= COPYING CONTEXT --------------------
= print_var(<function>);
> x = f(); y = f(); m = [: x : 1]; m[y];
= Exception: ArrayBoundsError rules(1064)
> m[x];
= print_var(1);

# an empty array or text has no storage; storing one over another value still works
=== an empty array and an empty text are stored like any other value
> a = []; a;
= print_var([]);
> c = 5; c = []; c;
= print_var([]);
> s = "" ~ ""; s;
= print_var();
> t = 1; t = "" ~ ""; t;
= print_var();

# only `s = s ~ e` appends to s; other operators, names and compound forms keep their own rule
=== a name assigned a value computed from its own text
> s = "5"; s = s + 1; s;
= print_var(6);
> s = "ab"; s = s - 1; s;
= print_var(-1);
> s = "a"; t = "b"; s = t ~ "c"; [s, t];
= print_var([bc,b]);
> s = "1"; s += s ~ "2"; s;
= print_var(UNSET);
> t = "a"; t ~= t ~ "x"; t;
= print_var(aax);
