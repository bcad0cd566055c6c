# Postfix "++" and "--": the value is a copy of the old value, and the operand becomes the
# integer one above or below it, whatever its kind was.

=== x++ and x-- yield the old integer and store the next or previous one
> x = 5;
= print_var(5);
> x++;
= print_var(5);
> x;
= print_var(6);
> x--;
= print_var(6);
> x--;
= print_var(5);
> x;
= print_var(4);

=== the value of x++ is a copy, independent of the variable
> x = 5;
= print_var(5);
> x++ + x;
= print_var(11);
> (x++) = 9;
= print_var(9);
> x;
= print_var(7);

=== a second postfix operator works on the copy made by the first
> x = 5;
= print_var(5);
> x++--;
= print_var(5);
> x;
= print_var(6);

=== names that no frame holds count from zero
> x++;
= print_var(UNSET);
> x;
= print_var(1);
> y--;
= print_var(UNSET);
> y;
= print_var(-1);

=== a string is read as a number: the copy stays a string, the variable becomes an integer
> s = "12";
= print_var(12);
> t = s++;
= print_var(12);
> t + "1";
= print_var(UNSET);
> s + "1";
= print_var(14);

=== a string without digits counts as zero, and a minus sign is read
> s = "abc";
= print_var(abc);
> s++;
= print_var(abc);
> s;
= print_var(1);
> n = "-7";
= print_var(-7);
> n--;
= print_var(-7);
> n;
= print_var(-8);

=== increments wrap around at the ends of the 64-bit range
> x = 9223372036854775807;
= print_var(9223372036854775807);
> x++;
= print_var(9223372036854775807);
> x;
= print_var(-9223372036854775808);
> x--;
= print_var(-9223372036854775808);
> x;
= print_var(9223372036854775807);

=== an array or an aggregate counts as zero and becomes an integer
> a = [1, 2];
= print_var([1,2]);
> a++;
= print_var([1,2]);
> a;
= print_var(1);
> g = {:x:1};
= print_var([x:1]);
> g--;
= print_var([x:1]);
> g;
= print_var(-1);

=== an array element and a map value are changed in place
> a = [1, 2];
= print_var([1,2]);
> a[0]++;
= print_var(1);
> a;
= print_var([2,2]);
> m = [:1:5];
= print_var([1:5]);
> m[1]--;
= print_var(5);
> m;
= print_var([1:4]);

=== a member of a name never assigned is created and then counted
> c.n++;
= print_var(UNSET);
> c.n++;
= print_var(1);
> c;
= print_var([n:2]);

=== incrementing a function prints the notice of its copy and leaves the integer 1
> f = {{() 1;}};
= COPYING CONTEXT --------------------
= print_var(<function>);
> f++;
= COPYING CONTEXT --------------------
= print_var(<function>);
> f;
= print_var(1);

=== an array holding a variable and its increment sees the new integer and the old function
> f = {{() 1;}};
= COPYING CONTEXT --------------------
= print_var(<function>);
> [f, f++];
= COPYING CONTEXT --------------------
= print_var([1,(function)]);

=== incrementing a map fails with the conversion error and leaves the map
> m = [:1:2];
= print_var([1:2]);
> m++;
= Exception: Switch Default var(322)
> m;
= print_var([1:2]);

=== decrementing a map that holds a function copies it before failing
> m = [:1:{{() 1;}}];
= COPYING CONTEXT --------------------
= print_var([1:(function)]);
> m--;
= COPYING CONTEXT --------------------
= Exception: Switch Default var(322)
> m;
= print_var([1:(function)]);

=== incrementing a closure prints its copy notice, then fails, and the closure stays
> c = {() 1;};
= COPYING CONTEXT --------------------
= print_var(<closure>);
> c++;
= COPYING CONTEXT --------------------
= Exception: Switch Default var(322)
> c;
= print_var(<closure>);

=== incrementing a closure also copies the function held in its frame before failing
> g = {{() 1;}};
= COPYING CONTEXT --------------------
= print_var(<function>);
> c = {() g;};
= COPYING CONTEXT --------------------
= COPYING CONTEXT --------------------
= print_var(<closure>);
> c++;
= COPYING CONTEXT --------------------
= COPYING CONTEXT --------------------
= Exception: Switch Default var(322)
> c();
= print_var(<function>);
