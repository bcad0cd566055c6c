# Operands are read where they live when nothing can change them first; whatever runs before an
# operand is read sees and changes the same records the general rules say it does.

=== a left element operand survives the right operand replacing its array
> a = [1, 2]; a[0] + (a = 5);
= print_var(6);
> m = [: 1 : 10]; m[1] + (m = 0);
= print_var(10);

=== a left variable operand is read after the right operand changed it
> x = 1; x + (x = 10);
= print_var(20);
> y = 5; y * y++;
= print_var(30);

=== an element assigned in place changes the array; indexing past the end assigns a fresh value
> c = [4, 5]; c[0] = c[0] + c[1]; c[7] = 1; c;
= print_var([9,5]);
> d = [1]; d += d[0]; d;
= print_var(1);
> e = [[1]]; e[0] = 5; e[0] += e[0]; e;
= print_var([10]);

=== elements of maps and arrays read with computed indexes, and their errors
> m = [: 0 : 1, 1 : 2, 2 : 3]; t = 0; # (i = 0; i < 6; i += 1) { t += m[i % 3]; }
= print_var(12);
> m[1 + 2];
= Exception: ArrayBoundsError rules(1064)
> a = [1, 2, 3]; a[1 - 2];
= Exception: ArrayBoundsError rules(1050)
> t = 0; t += a[5]; t;
= print_var(0);

=== a string literal operand is the literal's text, a key only by its storage
> s = "ab"; s ~= "cd"; s;
= print_var(abcd);
> k = [: "x" : 1]; k["x"];
= Exception: ArrayBoundsError rules(1064)

# growing an element that shares a literal's text (which may have room to spare) leaves the literal
=== each evaluation of a literal joined in place starts from the literal
> # (i = 0; i < 2; i += 1) { r = (["a\\tb"][0] ~= "c"); } r;
= print_var(a\tbc);
> f = {{() ["x\\ty"][0] ~= "z";}}; f(); f();
= COPYING CONTEXT --------------------
= print_var(x\tyz);
