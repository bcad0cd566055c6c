# Postfix forms and primary expressions: member names after a dot, argument and index lists,
# bracketed expressions, and what may follow an opening brace.

=== 1.5 is an integer, a dot and an integer, and only a name may follow the dot
> 1.5;
=parse Exception: In 'R_Expr_Postfix_ctor(1)' Expected 'T_Identifier' found 'T_Integer' at line: >>1.5<<

=== only a name may follow a member dot
> a.5;
=parse Exception: In 'R_Expr_Postfix_ctor(1)' Expected 'T_Identifier' found 'T_Integer' at line: >>a.5<<
> a.(b);
=parse Exception: In 'R_Expr_Postfix_ctor(1)' Expected 'T_Identifier' found 'T_LRound' at line: >>a.(<<
> a.
=parse Exception: In 'R_Expr_Postfix_ctor(1)' Expected 'T_Identifier' found 'T_Undefined' at line: >>a.\0{16}<<

=== two dots are no member access
> a..b;
=parse Exception: In 'R_Stmt_Expr_ctor(1)' Expected 'T_Semicolon' found 'T_DotDot' at line: >>a..<<

=== blanks around a member dot change nothing
> {:b:2} . b;
= print_var(2);

=== a call with an empty argument list
> {{() 7;}}();
= print_var(7);

=== a comma before the closing parenthesis adds no argument
> {{(a) a;}}(5,);
= print_var(5);
> {{() args;}}(1,);
= print_var([1]);

=== a comma at the start of an argument list or after another comma is refused
> f(,);
=parse Exception: In 'R_Arguments_ctor(1)' Expected either 'T_Identifier', 'T_String', 'T_Integer', 'T_Float', 'T_LRound', 'T_LSquare', 'T_LCurly', 'T_AddAdd', 'T_SubSub', 'T_Not', 'T_Cat' or 'T_RRound' found 'T_Comma' at line: >>f(,<<
> f(a,,b);
=parse Exception: In 'R_Arguments_ctor(1)' Expected either 'T_Identifier', 'T_String', 'T_Integer', 'T_Float', 'T_LRound', 'T_LSquare', 'T_LCurly', 'T_AddAdd', 'T_SubSub', 'T_Not', 'T_Cat' or 'T_RRound' found 'T_Comma' at line: >>f(a,,<<

=== two arguments without a comma between them
> f(1 2);
=parse Exception: In 'R_Arguments_ctor(2)' Expected either 'T_Comma' or 'T_RRound' found 'T_Integer' at line: >>f(1 2<<

=== an argument list open at the end of the line
> f(a
=parse Exception: In 'R_Arguments_ctor(2)' Expected either 'T_Comma' or 'T_RRound' found 'T_Undefined' at line: >>f(a\0{16}<<
> f(
=parse Exception: In 'R_Arguments_ctor(1)' Expected either 'T_Identifier', 'T_String', 'T_Integer', 'T_Float', 'T_LRound', 'T_LSquare', 'T_LCurly', 'T_AddAdd', 'T_SubSub', 'T_Not', 'T_Cat' or 'T_RRound' found 'T_Undefined' at line: >>f(\0{16}<<

=== an index with one value reads one element
> [10, 20][1];
= print_var(20);

=== an empty index list copies the whole array
> [10, 20][];
= print_var([10,20]);

=== a comma before the closing bracket adds no index value
> [10, 20][1,];
= print_var(20);

=== a comma at the start of an index list or after another comma is refused
> a[,];
=parse Exception: In 'R_Index_ctor(1)' Expected either 'T_Identifier', 'T_String', 'T_Integer', 'T_Float', 'T_LRound', 'T_LSquare', 'T_LCurly', 'T_AddAdd', 'T_SubSub', 'T_Not', 'T_Cat' or 'T_RSquare' found 'T_Comma' at line: >>a[,<<
> a[1,,2];
=parse Exception: In 'R_Index_ctor(1)' Expected either 'T_Identifier', 'T_String', 'T_Integer', 'T_Float', 'T_LRound', 'T_LSquare', 'T_LCurly', 'T_AddAdd', 'T_SubSub', 'T_Not', 'T_Cat' or 'T_RSquare' found 'T_Comma' at line: >>a[1,,<<

=== two index values without a comma between them
> a[1 2];
=parse Exception: In 'R_Index_ctor(2)' Expected either 'T_Comma' or 'T_RSquare' found 'T_Integer' at line: >>a[1 2<<

=== an index list open at the end of the line
> a[1
=parse Exception: In 'R_Index_ctor(2)' Expected either 'T_Comma' or 'T_RSquare' found 'T_Undefined' at line: >>a[1\0{16}<<

=== empty brackets hold no expression
> ();
=parse Exception: In 'expr_primary(1)' Expected either 'T_Identifier', 'T_String', 'T_Integer', 'T_Float', 'T_LSquare', 'T_LCurly', 'T_LRound', 'T_AddAdd', 'T_SubSub', 'T_Not' or 'T_Cat' found 'T_RRound' at line: >>()<<

=== a bracketed expression must be closed
> (a;
=parse Exception: In 'expr_primary(2)' Expected 'T_RRound' found 'T_Semicolon' at line: >>(a;<<

=== brackets hold one expression, not a list
> (a, b);
=parse Exception: In 'expr_primary(2)' Expected 'T_RRound' found 'T_Comma' at line: >>(a,<<

=== bracketed expressions nest and group
> ((2));
= print_var(2);
> (1 + 2) * 3;
= print_var(9);

=== a brace followed by a closing brace or a statement begins no literal: there is no bare block
> {}
=parse Exception: AssertError Failure rule_ctor(1047)\s
> {x;}
=parse Exception: AssertError Failure rule_ctor(1047)\s

=== a brace at the end of the line looks at the end token
> x = {
=parse Exception: AssertError Failure rule_ctor(1047)\s
