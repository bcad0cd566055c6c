# Deeply nested and self-containing values: built, copied, indexed and written out, or failing
# cleanly with "Stack Overflow"; long flat expressions need no nesting at all.

=== a deeply nested array literal is built, copied and taken apart; deeper ones fail
> x = \<[\>{100000}1\<]\>{100000}; 0;
= print_var(0);
> y = x; y[0][0][0][0][0][0][0][0][0][0];
= print_var([\<[ 0 : \>{99989}1\<, ]\>{99989}]);
> x = \<[\>{300000}1\<]\>{300000}; 0;
=parse Exception: Stack Overflow
> x[0][0];
= print_var([\<[ 0 : \>{99997}1\<, ]\>{99997}]);

=== a map that holds its own record as a key cannot be written out
> a = 1; m = [: a : 1]; a = m; a;
=print Exception: Stack Overflow
> 3;
= print_var(3);

=== a million operands of one level need no nesting at all
> \<1 + \>{999999}1;
= print_var(1000000);
> n = 0; \<n = n + 1 || \>{100000}0; n;
= print_var(1);
> f = {{() f;}}; f\<()\>{300000}; 0;
= COPYING CONTEXT --------------------
= print_var(0);
