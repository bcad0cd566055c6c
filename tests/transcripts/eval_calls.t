# Calls of functions and closures: parameters and "args", the frames a body sees, the snapshots
# that copies of closures take, and the copy notices printed for function and closure values.

=== parameters are bound to the arguments and args holds all of them
> f = {{(x, y) [x, y, args];}};
= COPYING CONTEXT --------------------
= print_var(<function>);
> f(1, 2, 3);
= print_var([1,2,[ 0 : 1, 1 : 2, 2 : 3, ]]);

=== a parameter and its args element are the same record
> f = {{(x, y) x = 9; args;}};
= COPYING CONTEXT --------------------
= print_var(<function>);
> f(1, 2, 3);
= print_var([9,2,3]);
> g = {{(x) args[0] = 7; x;}};
= COPYING CONTEXT --------------------
= print_var(<function>);
> g(1);
= print_var(7);

=== the callee works on copies of the arguments
> v = [1, 2];
= print_var([1,2]);
> f = {{(a) a[0] = 9; a;}};
= COPYING CONTEXT --------------------
= print_var(<function>);
> f(v);
= print_var([9,2]);
> v;
= print_var([1,2]);

=== too few arguments fail the call; the effects of the arguments stay
> f = {{(x, y) x;}};
= COPYING CONTEXT --------------------
= print_var(<function>);
> f(z = 4);
= Exception: ArrayBoundsError rules(968)
> z;
= print_var(4);

=== a function argument is copied before the missing parameter is found
> f = {{(x, y) x;}};
= COPYING CONTEXT --------------------
= print_var(<function>);
> f(f);
= COPYING CONTEXT --------------------
= Exception: ArrayBoundsError rules(968)

=== a failing argument stops the call before any argument is copied
> f = {{(x, y) x;}};
= COPYING CONTEXT --------------------
= print_var(<function>);
> f(f, 1 / 0);
= Exception: Integer Divide by Zero

=== arguments beyond the parameters are reached only through args
> f = {{(x) [x, y, args[1]];}};
= COPYING CONTEXT --------------------
= print_var(<function>);
> f(1, 2);
= print_var([1,(unset),2]);

=== plain arguments beyond the parameters are copied too, and a stored closure reads its snapshot
> g = {{(x) x;}};
= COPYING CONTEXT --------------------
= print_var(<function>);
> g(1, g);
= COPYING CONTEXT --------------------
= print_var(1);
> c = 7; h = {(x) x + c;};
= COPYING CONTEXT --------------------
= COPYING CONTEXT --------------------
= print_var(<closure>);
> h(1, "a");
= print_var(8);
> c = 8; h(2);
= print_var(9);

=== arguments are evaluated left to right
> f = {{(a, b) [a, b];}};
= COPYING CONTEXT --------------------
= print_var(<function>);
> f(x = 1, x + 1);
= print_var([1,2]);

=== a call without arguments of a function without parameters binds only an empty args
> f = {{() args;}};
= COPYING CONTEXT --------------------
= print_var(<function>);
> f();
= print_var([]);

=== a function body does not see globals: reading one gives a new unset variable
> x = 5;
= print_var(5);
> f = {{() x;}};
= COPYING CONTEXT --------------------
= print_var(<function>);
> f();
= print_var(UNSET);
> x;
= print_var(5);

=== each call binds its own parameters, whatever the call before it at its depth bound
> f = {{(x, y) x + y;}}; g = {{(x) y;}}; h = {{(y, x) y - x;}}; r = [][0, 10];
= COPYING CONTEXT --------------------
= COPYING CONTEXT --------------------
= COPYING CONTEXT --------------------
= print_var([(unset),(unset),(unset),(unset),(unset),(unset),(unset),(unset),(unset),(unset)]);
> # (i = 0; i < 2; i += 1) { k = 5 * i; r[k] = f(i, 10); r[k + 1] = g(i); r[k + 2] = h(i, 10); r[k + 3] = f(2, i); r[k + 4] = h(i, 1, 5); } r;
= print_var([10,(unset),-10,2,-1,11,(unset),-9,3,0]);
> t = {{(x, y, z) x;}}; f(1, 2) + t(1, 2);
= COPYING CONTEXT --------------------
= Exception: ArrayBoundsError rules(968)

=== a closure and functions of one parameter each, called in turn at one depth, bind their own
> c = {(p) p * 3;}; d = {{(q) q + 1;}}; r = 0; # (i = 0; i < 2; i += 1) { r = r * 100 + c(i + 1) + d(i); } r;
= COPYING CONTEXT --------------------
= COPYING CONTEXT --------------------
= print_var(408);
> e = {{(p) p - 1;}}; r = 0; # (i = 0; i < 2; i += 1) { r = r * 100 + c(i + 1) + e(i) + c(i); } r;
= COPYING CONTEXT --------------------
= print_var(209);
> a = {{(x) x + 1;}}; b = {{(y) args[0] * 2;}}; r = 0; # (i = 0; i < 2; i += 1) { r = r * 100 + a(i) + b(i + 3); } r;
= COPYING CONTEXT --------------------
= COPYING CONTEXT --------------------
= print_var(710);

=== names a function body assigns stay in its call frame
> x = 5;
= print_var(5);
> f = {{() x = 7; q = 3;}};
= COPYING CONTEXT --------------------
= print_var(<function>);
> f();
= print_var(3);
> x;
= print_var(5);
> q;
= print_var(UNSET);

=== a closure literal called where it stands reads and changes the variables of its frame
> x = 5;
= print_var(5);
> {() x = x + 1;}();
= print_var(6);
> x;
= print_var(6);

=== a name that a closure call creates stays in the call frame
> {() w = 4;}();
= print_var(4);
> w;
= print_var(UNSET);

=== a closure's parameters hide the variables of its frame
> x = 1;
= print_var(1);
> {(x) x = x + 10;}(5);
= print_var(15);
> x;
= print_var(1);

=== a closure made inside a function call sees that call's frame
> f = {{(n) {() n * 2;}();}};
= COPYING CONTEXT --------------------
= print_var(<function>);
> f(21);
= print_var(42);

=== a closure stored in a variable sees the values of the moment of its assignment
> n = 1;
= print_var(1);
> c = {() n;};
= COPYING CONTEXT --------------------
= print_var(<closure>);
> n = 2;
= print_var(2);
> c();
= print_var(1);
> {() n;}();
= print_var(2);

=== a stored closure changes its own snapshot, not the global variable
> n = 0;
= print_var(0);
> c = {() n += 1;};
= COPYING CONTEXT --------------------
= print_var(<closure>);
> c();
= print_var(1);
> c();
= print_var(2);
> n;
= print_var(0);

=== a copied closure loses the frames around the one it was made in
> x = 1;
= print_var(1);
> c = {() {() x;};}();
= COPYING CONTEXT --------------------
= print_var(<closure>);
> c();
= print_var(UNSET);
> {() {() x;};}()();
= print_var(1);

=== assigning a closure made at top level copies the functions of the global frame
> g = {{() 1;}};
= COPYING CONTEXT --------------------
= print_var(<function>);
> c = {() g();};
= COPYING CONTEXT --------------------
= COPYING CONTEXT --------------------
= print_var(<closure>);
> c();
= print_var(1);

=== each closure assignment copies the closures stored before, with their own frames
> c = {() 1;};
= COPYING CONTEXT --------------------
= print_var(<closure>);
> d = {() 2;};
= COPYING CONTEXT --------------------
= COPYING CONTEXT --------------------
= print_var(<closure>);
> e = {() 3;};
={4} COPYING CONTEXT --------------------
= print_var(<closure>);
> e();
= print_var(3);

=== a closure passed as an argument is copied with a snapshot of its frame
> n = 1;
= print_var(1);
> k = {{(c) n = 5; c();}};
= COPYING CONTEXT --------------------
= print_var(<function>);
> k({() n;});
= COPYING CONTEXT --------------------
= COPYING CONTEXT --------------------
= print_var(1);
> n;
= print_var(1);

=== a closure made in a call frame holding a function copies it once per variable
> mk = {{(f) {() f;};}};
= COPYING CONTEXT --------------------
= print_var(<function>);
> g = {{() 5;}};
= COPYING CONTEXT --------------------
= print_var(<function>);
> c = mk(g);
={4} COPYING CONTEXT --------------------
= print_var(<closure>);
> c()();
= print_var(5);

=== a function passed through a parameter is copied as argument and again by the assignment
> id = {{(h) h;}};
= COPYING CONTEXT --------------------
= print_var(<function>);
> r = id(id);
= COPYING CONTEXT --------------------
= COPYING CONTEXT --------------------
= print_var(<function>);
> r(7);
= print_var(7);

=== calling a value that is no function evaluates the arguments and yields unset
> n = 5;
= print_var(5);
> n(x = 3);
= print_var(UNSET);
> x;
= print_var(3);
> "abc"(1);
= print_var(UNSET);
> [1, 2](0);
= print_var(UNSET);
> u(1);
= print_var(UNSET);

=== calling a value that is no function copies no argument
> f = {{() 1;}};
= COPYING CONTEXT --------------------
= print_var(<function>);
> 5(f);
= print_var(UNSET);

=== the callee's kind is read after the arguments: an argument that stores an integer or a function in it
> f = {{() 9;}};
= COPYING CONTEXT --------------------
= print_var(<function>);
> f(f = 1);
= print_var(UNSET);
> f;
= print_var(1);
> g = 1;
= print_var(1);
> g(g = {{() 9;}});
= COPYING CONTEXT --------------------
= COPYING CONTEXT --------------------
= print_var(9);

=== a function that returns a closure over its parameter
> mk = {{(n) {(m) n + m;};}};
= COPYING CONTEXT --------------------
= print_var(<function>);
> add = mk(10);
= COPYING CONTEXT --------------------
= print_var(<closure>);
> add(5);
= print_var(15);
> mk(1)(2);
= print_var(3);

=== recursion through a parameter copies the function at every level
> fact = {{(f, n) ? (n < 2) { 1; } { n * f(f, n - 1); }}};
= COPYING CONTEXT --------------------
= print_var(<function>);
> fact(fact, 5);
={5} COPYING CONTEXT --------------------
= print_var(120);

=== a parameter named args replaces the argument array
> f = {{(args) args;}};
= COPYING CONTEXT --------------------
= print_var(<function>);
> f(1, 2);
= print_var(1);

=== of two parameters with the same name the later one wins, and each needs an argument
> f = {{(x, x) x;}};
= COPYING CONTEXT --------------------
= print_var(<function>);
> f(1, 2);
= print_var(2);
> f(1);
= Exception: ArrayBoundsError rules(968)

=== copying an array copies its function, then its closure with the functions of its frame
> g = {{() 1;}};
= COPYING CONTEXT --------------------
= print_var(<function>);
> arr = [g, {() 2;}];
= COPYING CONTEXT --------------------
= COPYING CONTEXT --------------------
= COPYING CONTEXT --------------------
= print_var([(function),(closure)]);
> arr[1]() + arr[0]();
= print_var(3);

=== a stored closure cannot call itself by name: its snapshot was taken before the store
> c = {(n) ? (n < 1) { 0; } { c(n - 1); }};
= COPYING CONTEXT --------------------
= print_var(<closure>);
> c(0);
= print_var(0);
> c(3);
= print_var(UNSET);

=== a closure made in a call holds the call's frame, args included
> f = {{(g) {() 1;};}};
= COPYING CONTEXT --------------------
= print_var(<function>);
> c = f(f);
={4} COPYING CONTEXT --------------------
= print_var(<closure>);
> e = c;
= COPYING CONTEXT --------------------
= COPYING CONTEXT --------------------
= COPYING CONTEXT --------------------
= print_var(<closure>);
> d = {{(g) {(h) args;};}}(f)(0);
= COPYING CONTEXT --------------------
= print_var([0]);
> {{(x) {{() args;}};}}(1)(2);
= print_var([2]);

=== plain arguments are evaluated before the callee's kind is read and copied only for a function
> f = {{(a, b) [a, b, args];}};
= COPYING CONTEXT --------------------
= print_var(<function>);
> f(1, "x");
= print_var([1,x,[ 0 : 1, 1 : x, ]]);
> g = 5; g(h, 2);
= print_var(UNSET);
> h;
= print_var(UNSET);
> k = {{(a) a;}}; k(k);
= COPYING CONTEXT --------------------
= COPYING CONTEXT --------------------
= print_var(<function>);
> u = {{(a, b, c, d) d;}}; u(1, 2, 3, 4);
= COPYING CONTEXT --------------------
= print_var(4);
> v = {{(a, b, c, d, e) e;}}; v(1, 2, 3, 4, 5);
= COPYING CONTEXT --------------------
= print_var(5);
> w = {{(a, b) b;}}; w(1);
= COPYING CONTEXT --------------------
= Exception: ArrayBoundsError rules(968)
