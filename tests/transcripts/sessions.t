# Sessions of several lines: what one line defines the later lines use, and errors in between
# leave what ran before them in place.

=== definitions on one line are used on later lines
> sq = {{(x) x * x;}}; two = 2;
= COPYING CONTEXT --------------------
= print_var(2);
> sq(two) + sq(3);
= print_var(13);
> two = sq(sq(two));
= print_var(16);
> two;
= print_var(16);

=== an evaluation error keeps the assignments made before it on the line
> a = 1; b = [a, 2];
= print_var([1,2]);
> c = a + b[1];
= print_var(3);
> a = 10; d = 1 / 0; e = 5;
= Exception: Integer Divide by Zero
> a;
= print_var(10);
> d;
= print_var(UNSET);
> e;
= print_var(UNSET);
> c;
= print_var(3);

=== failed calls and lookups in the middle of a session change nothing
> f = {{(x, y) x + y;}};
= COPYING CONTEXT --------------------
= print_var(<function>);
> t = f(1, 2);
= print_var(3);
> t = f(5);
= Exception: ArrayBoundsError rules(968)
> t;
= print_var(3);
> m = [:1:t];
= print_var([1:3]);
> m[2] = 0;
= Exception: ArrayBoundsError rules(1064)
> m[1];
= print_var(3);

=== string keys in a session are found through the key's own variable only
> tea = "tea";
= print_var(tea);
> prices = [:tea : 3];
= print_var([tea:3]);
> prices[tea];
= print_var(3);
> order = [tea];
= print_var([tea]);
> prices[order[0]];
= Exception: ArrayBoundsError rules(1064)
> prices[tea] = 4;
= print_var(4);
> prices;
= print_var([tea:4]);

=== a longer session with functions, closures, arrays and maps
> sq = {{(x) x * x;}};
= COPYING CONTEXT --------------------
= print_var(<function>);
> apply = {{(f, xs) # (i = 0; i < 3; i += 1) { xs[i] = f(xs[i]); } xs;}};
= COPYING CONTEXT --------------------
= print_var(<function>);
> nums = [1, 2, 3];
= print_var([1,2,3]);
> apply(sq, nums);
= COPYING CONTEXT --------------------
= print_var([1,4,9]);
> nums;
= print_var([1,2,3]);
> make = {{(step) n = 0; {() n += step;};}};
= COPYING CONTEXT --------------------
= print_var(<function>);
> tick = make(5);
= COPYING CONTEXT --------------------
= print_var(<closure>);
> tick(); tick();
= print_var(10);
> tock = make(1);
= COPYING CONTEXT --------------------
= print_var(<closure>);
> tock(); tick();
= print_var(15);
> prices = [:1 : 3, 2 : 5];
= print_var([1:3,2:5]);
> order = [1, 2, 1];
= print_var([1,2,1]);
> total = 0; # (i = 0; i < 3; i += 1) { total += prices[order[i]]; } total;
= print_var(11);
> prices[order[3]];
= Exception: ArrayBoundsError rules(1064)
> bill = {:items : order, sum : total};
= print_var([items:[ 0 : 1, 1 : 2, 2 : 1, ],sum:11]);
> bill.sum = apply({{(p) p * 2;}}, [bill.sum, 1, 2])[0];
= COPYING CONTEXT --------------------
= print_var(22);
> bill;
= print_var([items:[ 0 : 1, 1 : 2, 2 : 1, ],sum:22]);
> i;
= print_var(3);

=== a closure still held at the end of input keeps the text of its string literal
> b = {() "x y";};
= COPYING CONTEXT --------------------
= print_var(<closure>);
> b();
= print_var(x y);
