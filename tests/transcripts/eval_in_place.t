# Operands are read where they live when nothing can change them first; whatever runs before an
# operand is read sees and changes the same records the general rules say it does.

=== a left element operand survives the right operand replacing its array
> a = [1, 2]; a[0] + (a = 5);
> m = [: 1 : 10]; m[1] + (m = 0);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(6);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(10);

=== a left variable operand is read after the right operand changed it
> x = 1; x + (x = 10);
> y = 5; y * y++;
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(20);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(30);

=== an element assigned in place changes the array; indexing past the end assigns a fresh value
> c = [4, 5]; c[0] = c[0] + c[1]; c[7] = 1; c;
> d = [1]; d += d[0]; d;
> e = [[1]]; e[0] = 5; e[0] += e[0]; e;
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var([9,5]);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(1);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var([10]);

=== elements of maps and arrays read with computed indexes, and their errors
> m = [: 0 : 1, 1 : 2, 2 : 3]; t = 0; # (i = 0; i < 6; i += 1) { t += m[i % 3]; }
> m[1 + 2];
> a = [1, 2, 3]; a[1 - 2];
> t = 0; t += a[5]; t;
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(12);
< Lexing ..
< Parsing ..
< Executing ..
< Exception: ArrayBoundsError rules(1064)
< Lexing ..
< Parsing ..
< Executing ..
< Exception: ArrayBoundsError rules(1050)
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(0);

=== a string literal operand is the literal's text, a key only by its storage
> s = "ab"; s ~= "cd"; s;
> k = [: "x" : 1]; k["x"];
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(abcd);
< Lexing ..
< Parsing ..
< Executing ..
< Exception: ArrayBoundsError rules(1064)
