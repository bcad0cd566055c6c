# Member access: reading a member creates it, a value of another kind turns into an aggregate,
# and a member is the aggregate's own record, so it can be assigned.

=== reading a missing member adds it as unset; an existing one is returned
> b = {:x:1};
= print_var([x:1]);
> b.x;
= print_var(1);
> b.y;
= print_var(UNSET);
> b;
= print_var([x:1,y:(unset)]);

=== reading a member turns an integer variable into an aggregate and the integer is gone
> n = 5;
= print_var(5);
> n.y;
= print_var(UNSET);
> n;
= print_var([y:(unset)]);
> n + 1;
= print_var(1);

=== a.b.c on a name never assigned leaves nested aggregates
> a.b.c;
= print_var(UNSET);
> a;
= print_var([b:{ .c = , }]);

=== a member of an array element turns that element into an aggregate inside the array
> a = [1, 2];
= print_var([1,2]);
> a[0].x;
= print_var(UNSET);
> a;
= print_var([{ .x = , },2]);
> a[1].y = 3;
= print_var(3);
> a;
= print_var([{ .x = , },{ .y = 3, }]);

=== assigning through a member changes the aggregate
> p = {:x:1};
= print_var([x:1]);
> p.x = 5;
= print_var(5);
> p.z = p.x + 1;
= print_var(6);
> p;
= print_var([x:5,z:6]);

=== assigning to a nested member of a new name builds the aggregates on the way
> q.r.s = 1;
= print_var(1);
> q;
= print_var([r:{ .s = 1, }]);
> q.r.s += 2;
= print_var(3);
> q.r;
= print_var([s:3]);

=== a nested member is changed in place, not in a copy
> a = {:x:{:y:1}};
= print_var([x:{ .y = 1, }]);
> a.x.y = 2;
= print_var(2);
> a;
= print_var([x:{ .y = 2, }]);

=== assigning an aggregate to another variable copies it
> a = {:x:1};
= print_var([x:1]);
> b = a;
= print_var([x:1]);
> b.x = 2;
= print_var(2);
> a;
= print_var([x:1]);

=== a member of an aggregate literal is the named variable's own record
> v = 1;
= print_var(1);
> {:x:v}.x = 9;
= print_var(9);
> v;
= print_var(9);

=== an aggregate literal with a repeated name has one member with the last value, in its first place
> {:x:1, x:2};
= print_var([x:2]);
> {:x:1, y:2, x:3};
= print_var([x:3,y:2]);

=== a member of a string or map variable replaces its value; a member of a literal is unset
> s = "abc";
= print_var(abc);
> s.len;
= print_var(UNSET);
> s;
= print_var([len:(unset)]);
> m = [:1:2];
= print_var([1:2]);
> m.k = 3;
= print_var(3);
> m;
= print_var([k:3]);
> "abc".x;
= print_var(UNSET);

=== a member of a function variable replaces the function, which can no longer be called
> f = {{() 1;}};
= COPYING CONTEXT --------------------
= print_var(<function>);
> f.x;
= print_var(UNSET);
> f;
= print_var([x:(unset)]);
> f();
= print_var(UNSET);

=== member names keep their sigils
> a = {:$x:1, #y:2, x:3};
= print_var([$x:1,#y:2,x:3]);
> a.$x + a.#y + a.x;
= print_var(6);
> a.@y;
= print_var(UNSET);
> a;
= print_var([$x:1,#y:2,x:3,@y:(unset)]);

=== a member of a call result
> mk = {{() {:v:7};}};
= COPYING CONTEXT --------------------
= print_var(<function>);
> mk().v;
= print_var(7);

=== function members are called through member access
> o = {:a:{{() 1;}}, b:{{(x) x * 2;}}};
= COPYING CONTEXT --------------------
= COPYING CONTEXT --------------------
= print_var([a:(function),b:(function)]);
> o.a() + o.b(5);
= print_var(11);
