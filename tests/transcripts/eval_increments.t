# Postfix "++" and "--": the value is a copy of the old value, and the operand becomes the
# integer one above or below it, whatever its kind was.

=== x++ and x-- yield the old integer and store the next or previous one
> x = 5;
> x++;
> x;
> x--;
> x--;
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
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(5);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(4);

=== the value of x++ is a copy, independent of the variable
> x = 5;
> x++ + x;
> (x++) = 9;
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
< print_var(11);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(9);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(7);

=== a second postfix operator works on the copy made by the first
> x = 5;
> x++--;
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
< print_var(5);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(6);

=== names that no frame holds count from zero
> x++;
> x;
> y--;
> y;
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
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(UNSET);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(-1);

=== a string is read as a number: the copy stays a string, the variable becomes an integer
> s = "12";
> t = s++;
> t + "1";
> s + "1";
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(12);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(12);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(UNSET);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(14);

=== a string without digits counts as zero, and a minus sign is read
> s = "abc";
> s++;
> s;
> n = "-7";
> n--;
> n;
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(abc);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(abc);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(1);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(-7);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(-7);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(-8);

=== increments wrap around at the ends of the 64-bit range
> x = 9223372036854775807;
> x++;
> x;
> x--;
> x;
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(9223372036854775807);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(9223372036854775807);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(-9223372036854775808);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(-9223372036854775808);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(9223372036854775807);

=== an array or an aggregate counts as zero and becomes an integer
> a = [1, 2];
> a++;
> a;
> g = {:x:1};
> g--;
> g;
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var([1,2]);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var([1,2]);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(1);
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
< print_var(-1);

=== an array element and a map value are changed in place
> a = [1, 2];
> a[0]++;
> a;
> m = [:1:5];
> m[1]--;
> m;
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var([1,2]);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(1);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var([2,2]);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var([1:5]);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(5);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var([1:4]);

=== a member of a name never assigned is created and then counted
> c.n++;
> c.n++;
> c;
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
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var([n:2]);

=== incrementing a function prints the notice of its copy and leaves the integer 1
> f = {{() 1;}};
> f++;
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
< COPYING CONTEXT --------------------
< Done!
< print_var(<function>);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(1);

=== an array holding a variable and its increment sees the new integer and the old function
> f = {{() 1;}};
> [f, f++];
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
< print_var([1,(function)]);

=== incrementing a map fails with the conversion error and leaves the map
> m = [:1:2];
> m++;
> m;
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var([1:2]);
< Lexing ..
< Parsing ..
< Executing ..
< Exception: Switch Default var(322)
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var([1:2]);

=== decrementing a map that holds a function copies it before failing
> m = [:1:{{() 1;}}];
> m--;
> m;
< Lexing ..
< Parsing ..
< Executing ..
< COPYING CONTEXT --------------------
< Done!
< print_var([1:(function)]);
< Lexing ..
< Parsing ..
< Executing ..
< COPYING CONTEXT --------------------
< Exception: Switch Default var(322)
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var([1:(function)]);

=== incrementing a closure prints its copy notice, then fails, and the closure stays
> c = {() 1;};
> c++;
> c;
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
< Exception: Switch Default var(322)
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(<closure>);

=== incrementing a closure also copies the function held in its frame before failing
> g = {{() 1;}};
> c = {() g;};
> c++;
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
< COPYING CONTEXT --------------------
< COPYING CONTEXT --------------------
< Exception: Switch Default var(322)
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(<function>);
