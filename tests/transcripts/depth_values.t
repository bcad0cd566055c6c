# Deeply nested and self-containing values: built, copied, indexed and written out, or failing
# cleanly with "Stack Overflow"; long flat expressions need no nesting at all.

=== a deeply nested array literal is built, copied and taken apart; deeper ones fail
> x = \<[\>{100000}1\<]\>{100000}; 0;
> y = x; y[0][0][0][0][0][0][0][0][0][0];
> x = \<[\>{300000}1\<]\>{300000}; 0;
> x[0][0];
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(0);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var([\<[ 0 : \>{99989}1\<, ]\>{99989}]);
< Lexing ..
< Parsing ..
< Exception: Stack Overflow
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var([\<[ 0 : \>{99997}1\<, ]\>{99997}]);

=== a map that holds its own record as a key cannot be written out
> a = 1; m = [: a : 1]; a = m; a;
> 3;
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< Exception: Stack Overflow
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(3);

=== a million operands of one level need no nesting at all
> \<1 + \>{999999}1;
> n = 0; \<n = n + 1 || \>{100000}0; n;
> f = {{() f;}}; f\<()\>{300000}; 0;
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(1000000);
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
< print_var(0);
