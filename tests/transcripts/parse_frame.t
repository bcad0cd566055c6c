# The parser's entry: the check on a line's first token, the end-of-line check after the
# statements, the composition of syntax error messages and the 20-character source window of a
# missing operand.

=== closing brackets cannot begin a line
> }
=parse Exception: AssertError Failure parser(87) found 'T_RCurly'
> )
=parse Exception: AssertError Failure parser(87) found 'T_RRound'
> ]
=parse Exception: AssertError Failure parser(87) found 'T_RSquare'

=== a semicolon cannot begin a line, also after leading blanks: there is no empty statement
> ;
=parse Exception: AssertError Failure parser(87) found 'T_Semicolon'
> \s\s\s;
=parse Exception: AssertError Failure parser(87) found 'T_Semicolon'

=== operators that begin no expression cannot begin a line
> = 1;
=parse Exception: AssertError Failure parser(87) found 'T_Ass'
> + 1;
=parse Exception: AssertError Failure parser(87) found 'T_Add'
> -a;
=parse Exception: AssertError Failure parser(87) found 'T_Sub'
> , x;
=parse Exception: AssertError Failure parser(87) found 'T_Comma'

=== comment tokens reach the parser and cannot begin a line
> // a note
=parse Exception: AssertError Failure parser(87) found 'T_LineComment'
> /* a note */ x;
=parse Exception: AssertError Failure parser(87) found 'T_BlockComment'

=== an empty line and a line of blanks and tabs evaluate to UNSET
>
= print_var(UNSET);
> \s\t\s\s\t
= print_var(UNSET);

=== after complete statements the line must end: no closing bracket, second semicolon or comment
> x; )
=parse Exception: In 'parse(1)' Expected 'T_Undefined' found 'T_RRound' at line: >>x; )<<
> 1; 2;;
=parse Exception: In 'parse(1)' Expected 'T_Undefined' found 'T_Semicolon' at line: >>1; 2;;<<
> x = 1; // set x
=parse Exception: In 'parse(1)' Expected 'T_Undefined' found 'T_LineComment' at line: >>x = 1; //<<
# A block comment is quoted to its end.
> x; /* c */ y;
=parse Exception: In 'parse(1)' Expected 'T_Undefined' found 'T_BlockComment' at line: >>x; /* c */<<

=== a message with two expected kinds joins them with "either" and "or", without a comma
> f(a b);
=parse Exception: In 'R_Arguments_ctor(2)' Expected either 'T_Comma' or 'T_RRound' found 'T_Identifier' at line: >>f(a b<<

=== a message with twelve expected kinds lists ten of them after commas and the last after "or"
> [,];
=parse Exception: In 'R_Lit_Array_ctor(1)' Expected either 'T_Identifier', 'T_String', 'T_Integer', 'T_Float', 'T_LRound', 'T_LSquare', 'T_LCurly', 'T_AddAdd', 'T_SubSub', 'T_Not', 'T_Cat' or 'T_RSquare' found 'T_Comma' at line: >>[,<<

=== the message quotes the line from its first character, blanks included, up to the found token
> \s\sx y z;
=parse Exception: In 'R_Stmt_Expr_ctor(1)' Expected 'T_Semicolon' found 'T_Identifier' at line: >>\s\sx y<<

=== the message quotes a long line from its start, not a 20-character window
> abcdefghij + klmnopqrst + uvw xyz;
=parse Exception: In 'R_Stmt_Expr_ctor(1)' Expected 'T_Semicolon' found 'T_Identifier' at line: >>abcdefghij + klmnopqrst + uvw xyz<<

=== at the end token the message quotes the whole line and its 16 NUL characters
> x
=parse Exception: In 'R_Stmt_Expr_ctor(1)' Expected 'T_Semicolon' found 'T_Undefined' at line: >>x\0{16}<<
> x\s
=parse Exception: In 'R_Stmt_Expr_ctor(1)' Expected 'T_Semicolon' found 'T_Undefined' at line: >>x \0{16}<<

=== a missing operand shows the 20 characters that end with the found token, or the line up to it
> x = ;
=parse Exception: AssertError Failure rule_ctor(416) ASSERT: found 'T_Semicolon' >>x = ;<<
# A token ending at offset 20 is shown with the whole line.
> abcdefghijklmnop = ;
=parse Exception: AssertError Failure rule_ctor(416) ASSERT: found 'T_Semicolon' >>abcdefghijklmnop = ;<<
# A token ending at offset 21 loses the first character of the line.
> abcdefghijklmnopq = ;
=parse Exception: AssertError Failure rule_ctor(416) ASSERT: found 'T_Semicolon' >>bcdefghijklmnopq = ;<<
> abcdefghijklmnopqrstuvwxyz = ; tail
=parse Exception: AssertError Failure rule_ctor(416) ASSERT: found 'T_Semicolon' >>klmnopqrstuvwxyz = ;<<

=== at the end token a missing operand shows the end of the line and its 16 NUL characters
# A short line is shown whole.
> x =
=parse Exception: AssertError Failure rule_ctor(416) ASSERT: found 'T_Undefined' >>x =\0{16}<<
# A longer line shows its last four characters before the 16 NUL characters.
> total =
=parse Exception: AssertError Failure rule_ctor(416) ASSERT: found 'T_Undefined' >>al =\0{16}<<

=== a comment where an operand belongs fails the operand's first-token check
> x = // later
=parse Exception: AssertError Failure rule_ctor(416) ASSERT: found 'T_LineComment' >>x = //<<
