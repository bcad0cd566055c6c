# Sessions of several lines: what one line defines the later lines use, and errors in between
# leave what ran before them in place.

=== definitions on one line are used on later lines
> sq = {{(x) x * x;}}; two = 2;
> sq(two) + sq(3);
> two = sq(sq(two));
> two;
< Lexing ..
< Parsing ..
< Executing ..
< COPYING CONTEXT --------------------
< Done!
< print_var(2);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(13);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(16);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(16);

=== an evaluation error keeps the assignments made before it on the line
> a = 1; b = [a, 2];
> c = a + b[1];
> a = 10; d = 1 / 0; e = 5;
> a;
> d;
> e;
> c;
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var([1,2]);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(3);
< Lexing ..
< Parsing ..
< Executing ..
< Exception: Integer Divide by Zero
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(10);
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
< print_var(3);

=== failed calls and lookups in the middle of a session change nothing
> f = {{(x, y) x + y;}};
> t = f(1, 2);
> t = f(5);
> t;
> m = [:1:t];
> m[2] = 0;
> m[1];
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
< Exception: ArrayBoundsError rules(968)
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(3);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var([1:3]);
< Lexing ..
< Parsing ..
< Executing ..
< Exception: ArrayBoundsError rules(1064)
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(3);

=== string keys in a session are found through the key's own variable only
> tea = "tea";
> prices = [:tea : 3];
> prices[tea];
> order = [tea];
> prices[order[0]];
> prices[tea] = 4;
> prices;
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(tea);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var([tea:3]);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(3);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var([tea]);
< Lexing ..
< Parsing ..
< Executing ..
< Exception: ArrayBoundsError rules(1064)
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(4);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var([tea:4]);

=== a longer session with functions, closures, arrays and maps
> sq = {{(x) x * x;}};
> apply = {{(f, xs) # (i = 0; i < 3; i += 1) { xs[i] = f(xs[i]); } xs;}};
> nums = [1, 2, 3];
> apply(sq, nums);
> nums;
> make = {{(step) n = 0; {() n += step;};}};
> tick = make(5);
> tick(); tick();
> tock = make(1);
> tock(); tick();
> prices = [:1 : 3, 2 : 5];
> order = [1, 2, 1];
> total = 0; # (i = 0; i < 3; i += 1) { total += prices[order[i]]; } total;
> prices[order[3]];
> bill = {:items : order, sum : total};
> bill.sum = apply({{(p) p * 2;}}, [bill.sum, 1, 2])[0];
> bill;
> i;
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
< Done!
< print_var([1,2,3]);
< Lexing ..
< Parsing ..
< Executing ..
< COPYING CONTEXT --------------------
< Done!
< print_var([1,4,9]);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var([1,2,3]);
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
< print_var(10);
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
< print_var([1:3,2:5]);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var([1,2,1]);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(11);
< Lexing ..
< Parsing ..
< Executing ..
< Exception: ArrayBoundsError rules(1064)
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var([items:[ 0 : 1, 1 : 2, 2 : 1, ],sum:11]);
< Lexing ..
< Parsing ..
< Executing ..
< COPYING CONTEXT --------------------
< Done!
< print_var(22);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var([items:[ 0 : 1, 1 : 2, 2 : 1, ],sum:22]);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(3);
