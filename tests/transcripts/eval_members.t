# Member access: reading a member creates it, a value of another kind turns into an aggregate,
# and a member is the aggregate's own record, so it can be assigned.

=== reading a missing member adds it as unset; an existing one is returned
> b = {:x:1};
> b.x;
> b.y;
> b;
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var([x:1]);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(1);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(UNSET);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var([x:1,y:(unset)]);

=== reading a member turns an integer variable into an aggregate and the integer is gone
> n = 5;
> n.y;
> n;
> n + 1;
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
< print_var([y:(unset)]);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(1);

=== a.b.c on a name never assigned leaves nested aggregates
> a.b.c;
> a;
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(UNSET);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var([b:{ .c = , }]);

=== a member of an array element turns that element into an aggregate inside the array
> a = [1, 2];
> a[0].x;
> a;
> a[1].y = 3;
> a;
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var([1,2]);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(UNSET);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var([{ .x = , },2]);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(3);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var([{ .x = , },{ .y = 3, }]);

=== assigning through a member changes the aggregate
> p = {:x:1};
> p.x = 5;
> p.z = p.x + 1;
> p;
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var([x:1]);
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
< print_var([x:5,z:6]);

=== assigning to a nested member of a new name builds the aggregates on the way
> q.r.s = 1;
> q;
> q.r.s += 2;
> q.r;
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(1);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var([r:{ .s = 1, }]);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(3);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var([s:3]);

=== a nested member is changed in place, not in a copy
> a = {:x:{:y:1}};
> a.x.y = 2;
> a;
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var([x:{ .y = 1, }]);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(2);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var([x:{ .y = 2, }]);

=== assigning an aggregate to another variable copies it
> a = {:x:1};
> b = a;
> b.x = 2;
> a;
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var([x:1]);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var([x:1]);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(2);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var([x:1]);

=== a member of an aggregate literal is the named variable's own record
> v = 1;
> {:x:v}.x = 9;
> v;
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(1);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(9);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(9);

=== an aggregate literal with a repeated name has one member with the last value, in its first place
> {:x:1, x:2};
> {:x:1, y:2, x:3};
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var([x:2]);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var([x:3,y:2]);

=== a member of a string or map variable replaces its value; a member of a literal is unset
> s = "abc";
> s.len;
> s;
> m = [:1:2];
> m.k = 3;
> m;
> "abc".x;
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(abc);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(UNSET);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var([len:(unset)]);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var([1:2]);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(3);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var([k:3]);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(UNSET);

=== a member of a function variable replaces the function, which can no longer be called
> f = {{() 1;}};
> f.x;
> f;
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
< print_var(UNSET);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var([x:(unset)]);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(UNSET);

=== member names keep their sigils
> a = {:$x:1, #y:2, x:3};
> a.$x + a.#y + a.x;
> a.@y;
> a;
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var([$x:1,#y:2,x:3]);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(6);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(UNSET);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var([$x:1,#y:2,x:3,@y:(unset)]);

=== a member of a call result
> mk = {{() {:v:7};}};
> mk().v;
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

=== function members are called through member access
> o = {:a:{{() 1;}}, b:{{(x) x * 2;}}};
> o.a() + o.b(5);
< Lexing ..
< Parsing ..
< Executing ..
< COPYING CONTEXT --------------------
< COPYING CONTEXT --------------------
< Done!
< print_var([a:(function),b:(function)]);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(11);
