# Lines of megabytes are lexed, parsed and run in time linear in their length.

=== a string literal of sixteen megabytes
> s = "\<abcdefgh\>{2097152}"; 0;
= print_var(0);
> t = s ~ "!"; 0;
= print_var(0);

=== a million statements on one line
> \<n += 1; \>{1000000}n;
= print_var(1000000);

=== ten megabytes of whitespace and NUL bytes around one statement
> \<\s\t\0\>{3000000}7;\<\s\>{1000000}
= print_var(7);

=== an array literal of a million elements
> a = [\<1, \>{1000000}]; a[999999];
= print_var(1);

=== a syntax error at the end of a long line quotes the whole line
> \<x;\>{100000}x
=parse Exception: In 'R_Stmt_Expr_ctor(1)' Expected 'T_Semicolon' found 'T_Undefined' at line: >>\<x;\>{100000}x\0{16}<<
