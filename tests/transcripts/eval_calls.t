# Calls of functions and closures: parameters and "args", the frames a body sees, the snapshots
# that copies of closures take, and the copy notices printed for function and closure values.

=== parameters are bound to the arguments and args holds all of them
> f = {{(x, y) [x, y, args];}};
> f(1, 2, 3);
< Lexing ..
< Parsing ..
< Executing ..
< COPYING CONTEXT --------------------
< Done!
< print_var(<function>);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var([1,2,[ 0 : 1, 1 : 2, 2 : 3, ]]);

=== a parameter and its args element are the same record
> f = {{(x, y) x = 9; args;}};
> f(1, 2, 3);
> g = {{(x) args[0] = 7; x;}};
> g(1);
< Lexing ..
< Parsing ..
< Executing ..
< COPYING CONTEXT --------------------
< Done!
< print_var(<function>);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var([9,2,3]);
< Lexing ..
< Parsing ..
< Executing ..
< COPYING CONTEXT --------------------
< Done!
< print_var(<function>);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(7);

=== the callee works on copies of the arguments
> v = [1, 2];
> f = {{(a) a[0] = 9; a;}};
> f(v);
> v;
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var([1,2]);
< Lexing ..
< Parsing ..
< Executing ..
< COPYING CONTEXT --------------------
< Done!
< print_var(<function>);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var([9,2]);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var([1,2]);

=== too few arguments fail the call; the effects of the arguments stay
> f = {{(x, y) x;}};
> f(z = 4);
> z;
< Lexing ..
< Parsing ..
< Executing ..
< COPYING CONTEXT --------------------
< Done!
< print_var(<function>);
< Lexing ..
< Parsing ..
< Executing ..
< Exception: ArrayBoundsError rules(968)
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(4);

=== a function argument is copied before the missing parameter is found
> f = {{(x, y) x;}};
> f(f);
< Lexing ..
< Parsing ..
< Executing ..
< COPYING CONTEXT --------------------
< Done!
< print_var(<function>);
< Lexing ..
< Parsing ..
< Executing ..
< COPYING CONTEXT --------------------
< Exception: ArrayBoundsError rules(968)

=== a failing argument stops the call before any argument is copied
> f = {{(x, y) x;}};
> f(f, 1 / 0);
< Lexing ..
< Parsing ..
< Executing ..
< COPYING CONTEXT --------------------
< Done!
< print_var(<function>);
< Lexing ..
< Parsing ..
< Executing ..
< Exception: Integer Divide by Zero

=== arguments beyond the parameters are reached only through args
> f = {{(x) [x, y, args[1]];}};
> f(1, 2);
< Lexing ..
< Parsing ..
< Executing ..
< COPYING CONTEXT --------------------
< Done!
< print_var(<function>);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var([1,(unset),2]);

=== arguments are evaluated left to right
> f = {{(a, b) [a, b];}};
> f(x = 1, x + 1);
< Lexing ..
< Parsing ..
< Executing ..
< COPYING CONTEXT --------------------
< Done!
< print_var(<function>);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var([1,2]);

=== a call without arguments of a function without parameters binds only an empty args
> f = {{() args;}};
> f();
< Lexing ..
< Parsing ..
< Executing ..
< COPYING CONTEXT --------------------
< Done!
< print_var(<function>);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var([]);

=== a function body does not see globals: reading one gives a new unset variable
> x = 5;
> f = {{() x;}};
> f();
> x;
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(5);
< Lexing ..
< Parsing ..
< Executing ..
< COPYING CONTEXT --------------------
< Done!
< print_var(<function>);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(UNSET);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(5);

=== names a function body assigns stay in its call frame
> x = 5;
> f = {{() x = 7; q = 3;}};
> f();
> x;
> q;
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(5);
< Lexing ..
< Parsing ..
< Executing ..
< COPYING CONTEXT --------------------
< Done!
< print_var(<function>);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(3);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(5);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(UNSET);

=== a closure literal called where it stands reads and changes the variables of its frame
> x = 5;
> {() x = x + 1;}();
> x;
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(5);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(6);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(6);

=== a name that a closure call creates stays in the call frame
> {() w = 4;}();
> w;
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(4);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(UNSET);

=== a closure's parameters hide the variables of its frame
> x = 1;
> {(x) x = x + 10;}(5);
> x;
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(1);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(15);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(1);

=== a closure made inside a function call sees that call's frame
> f = {{(n) {() n * 2;}();}};
> f(21);
< Lexing ..
< Parsing ..
< Executing ..
< COPYING CONTEXT --------------------
< Done!
< print_var(<function>);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(42);

=== a closure stored in a variable sees the values of the moment of its assignment
> n = 1;
> c = {() n;};
> n = 2;
> c();
> {() n;}();
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(1);
< Lexing ..
< Parsing ..
< Executing ..
< COPYING CONTEXT --------------------
< Done!
< print_var(<closure>);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(2);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(1);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(2);

=== a stored closure changes its own snapshot, not the global variable
> n = 0;
> c = {() n += 1;};
> c();
> c();
> n;
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(0);
< Lexing ..
< Parsing ..
< Executing ..
< COPYING CONTEXT --------------------
< Done!
< print_var(<closure>);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(1);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(2);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(0);

=== a copied closure loses the frames around the one it was made in
> x = 1;
> c = {() {() x;};}();
> c();
> {() {() x;};}()();
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(1);
< Lexing ..
< Parsing ..
< Executing ..
< COPYING CONTEXT --------------------
< Done!
< print_var(<closure>);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(UNSET);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(1);

=== assigning a closure made at top level copies the functions of the global frame
> g = {{() 1;}};
> c = {() g();};
> c();
< Lexing ..
< Parsing ..
< Executing ..
< COPYING CONTEXT --------------------
< Done!
< print_var(<function>);
< Lexing ..
< Parsing ..
< Executing ..
< COPYING CONTEXT --------------------
< COPYING CONTEXT --------------------
< Done!
< print_var(<closure>);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(1);

=== each closure assignment copies the closures stored before, with their own frames
> c = {() 1;};
> d = {() 2;};
> e = {() 3;};
> e();
< Lexing ..
< Parsing ..
< Executing ..
< COPYING CONTEXT --------------------
< Done!
< print_var(<closure>);
< Lexing ..
< Parsing ..
< Executing ..
< COPYING CONTEXT --------------------
< COPYING CONTEXT --------------------
< Done!
< print_var(<closure>);
< Lexing ..
< Parsing ..
< Executing ..
< COPYING CONTEXT --------------------
< COPYING CONTEXT --------------------
< COPYING CONTEXT --------------------
< COPYING CONTEXT --------------------
< Done!
< print_var(<closure>);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(3);

=== a closure passed as an argument is copied with a snapshot of its frame
> n = 1;
> k = {{(c) n = 5; c();}};
> k({() n;});
> n;
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(1);
< Lexing ..
< Parsing ..
< Executing ..
< COPYING CONTEXT --------------------
< Done!
< print_var(<function>);
< Lexing ..
< Parsing ..
< Executing ..
< COPYING CONTEXT --------------------
< COPYING CONTEXT --------------------
< Done!
< print_var(1);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(1);

=== a closure made in a call frame holding a function copies it once per variable
> mk = {{(f) {() f;};}};
> g = {{() 5;}};
> c = mk(g);
> c()();
< Lexing ..
< Parsing ..
< Executing ..
< COPYING CONTEXT --------------------
< Done!
< print_var(<function>);
< Lexing ..
< Parsing ..
< Executing ..
< COPYING CONTEXT --------------------
< Done!
< print_var(<function>);
< Lexing ..
< Parsing ..
< Executing ..
< COPYING CONTEXT --------------------
< COPYING CONTEXT --------------------
< COPYING CONTEXT --------------------
< COPYING CONTEXT --------------------
< Done!
< print_var(<closure>);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(5);

=== a function passed through a parameter is copied as argument and again by the assignment
> id = {{(h) h;}};
> r = id(id);
> r(7);
< Lexing ..
< Parsing ..
< Executing ..
< COPYING CONTEXT --------------------
< Done!
< print_var(<function>);
< Lexing ..
< Parsing ..
< Executing ..
< COPYING CONTEXT --------------------
< COPYING CONTEXT --------------------
< Done!
< print_var(<function>);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(7);

=== calling a value that is no function evaluates the arguments and yields unset
> n = 5;
> n(x = 3);
> x;
> "abc"(1);
> [1, 2](0);
> u(1);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(5);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(UNSET);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(3);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(UNSET);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(UNSET);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(UNSET);

=== calling a value that is no function copies no argument
> f = {{() 1;}};
> 5(f);
< Lexing ..
< Parsing ..
< Executing ..
< COPYING CONTEXT --------------------
< Done!
< print_var(<function>);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(UNSET);

=== the callee's kind is read after the arguments: an argument that stores an integer in it
> f = {{() 9;}};
> f(f = 1);
> f;
< Lexing ..
< Parsing ..
< Executing ..
< COPYING CONTEXT --------------------
< Done!
< print_var(<function>);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(UNSET);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(1);

=== the callee's kind is read after the arguments: an argument that stores a function in it
> g = 1;
> g(g = {{() 9;}});
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(1);
< Lexing ..
< Parsing ..
< Executing ..
< COPYING CONTEXT --------------------
< COPYING CONTEXT --------------------
< Done!
< print_var(9);

=== a function that returns a closure over its parameter
> mk = {{(n) {(m) n + m;};}};
> add = mk(10);
> add(5);
> mk(1)(2);
< Lexing ..
< Parsing ..
< Executing ..
< COPYING CONTEXT --------------------
< Done!
< print_var(<function>);
< Lexing ..
< Parsing ..
< Executing ..
< COPYING CONTEXT --------------------
< Done!
< print_var(<closure>);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(15);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(3);

=== recursion through a parameter copies the function at every level
> fact = {{(f, n) ? (n < 2) { 1; } { n * f(f, n - 1); }}};
> fact(fact, 5);
< Lexing ..
< Parsing ..
< Executing ..
< COPYING CONTEXT --------------------
< Done!
< print_var(<function>);
< Lexing ..
< Parsing ..
< Executing ..
< COPYING CONTEXT --------------------
< COPYING CONTEXT --------------------
< COPYING CONTEXT --------------------
< COPYING CONTEXT --------------------
< COPYING CONTEXT --------------------
< Done!
< print_var(120);

=== a parameter named args replaces the argument array
> f = {{(args) args;}};
> f(1, 2);
< Lexing ..
< Parsing ..
< Executing ..
< COPYING CONTEXT --------------------
< Done!
< print_var(<function>);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(1);

=== of two parameters with the same name the later one wins, and each needs an argument
> f = {{(x, x) x;}};
> f(1, 2);
> f(1);
< Lexing ..
< Parsing ..
< Executing ..
< COPYING CONTEXT --------------------
< Done!
< print_var(<function>);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(2);
< Lexing ..
< Parsing ..
< Executing ..
< Exception: ArrayBoundsError rules(968)

=== copying an array copies its function, then its closure with the functions of its frame
> g = {{() 1;}};
> arr = [g, {() 2;}];
> arr[1]() + arr[0]();
< Lexing ..
< Parsing ..
< Executing ..
< COPYING CONTEXT --------------------
< Done!
< print_var(<function>);
< Lexing ..
< Parsing ..
< Executing ..
< COPYING CONTEXT --------------------
< COPYING CONTEXT --------------------
< COPYING CONTEXT --------------------
< Done!
< print_var([(function),(closure)]);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(3);

=== a stored closure cannot call itself by name: its snapshot was taken before the store
> c = {(n) ? (n < 1) { 0; } { c(n - 1); }};
> c(0);
> c(3);
< Lexing ..
< Parsing ..
< Executing ..
< COPYING CONTEXT --------------------
< Done!
< print_var(<closure>);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(0);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(UNSET);
