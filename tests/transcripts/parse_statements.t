# Statements: if with its two required blocks, for-loops with omitted clauses, continue, break
# and return, and expression statements with their semicolon.

=== an if-statement without its else block fails on the token after the then block
> ?(1){2;}
=parse Exception: In 'R_Stmt_If_ctor(5)' Expected 'T_LCurly' found 'T_Undefined' at line: >>?(1){2;}\0{16}<<
> ?(1){2;} 3;
=parse Exception: In 'R_Stmt_If_ctor(5)' Expected 'T_LCurly' found 'T_Integer' at line: >>?(1){2;} 3<<

=== an if-statement with two empty blocks yields UNSET
> ?(1){}{}
= print_var(UNSET);

=== an if-statement needs its parenthesis and the brace of its then block
> ?1
=parse Exception: In 'R_Stmt_If_ctor(1)' Expected 'T_LRound' found 'T_Integer' at line: >>?1<<
> ?(1) 2;
=parse Exception: In 'R_Stmt_If_ctor(3)' Expected 'T_LCurly' found 'T_Integer' at line: >>?(1) 2<<

=== an if condition must be closed before its block
> ?(1 {2;}{3;}
=parse Exception: In 'R_Stmt_If_ctor(2)' Expected 'T_RRound' found 'T_LCurly' at line: >>?(1 {<<

=== an if condition that is missing fails the expression's first-token check
> ?(){}{}
=parse Exception: AssertError Failure rule_ctor(416) ASSERT: found 'T_RRound' >>?()<<

=== the blocks of an if must be closed; a token that begins no statement ends a block
> ?(1){)}{}
=parse Exception: In 'R_Stmt_If_ctor(4)' Expected 'T_RCurly' found 'T_RRound' at line: >>?(1){)<<
> ?(1){}{2;
=parse Exception: In 'R_Stmt_If_ctor(6)' Expected 'T_RCurly' found 'T_Undefined' at line: >>?(1){}{2;\0{16}<<

=== no empty statement after an if-statement
> ?(1){}{};
=parse Exception: In 'parse(1)' Expected 'T_Undefined' found 'T_Semicolon' at line: >>?(1){}{};<<

=== no empty statement inside a block
> ?(1){;}{}
=parse Exception: In 'R_Stmt_If_ctor(4)' Expected 'T_RCurly' found 'T_Semicolon' at line: >>?(1){;<<

=== a for-loop without init and step whose condition is false at once yields UNSET
> #(;0;){}
= print_var(UNSET);
> @( ; 0 ; ) { 1; }
= print_var(UNSET);

=== a for-loop without a step yields the value of the body's last run
> @(k = 3; k; ) { k -= 1; }
= print_var(0);
> k;
= print_var(0);

=== a for-loop without init and condition, or without any clause, runs until its body fails
> n = 0; #(;; n += 1) { 1 / (3 - n); }
= Exception: Integer Divide by Zero
> n;
= print_var(3);
> #(;;) { m = 1; 1 / 0; }
= Exception: Integer Divide by Zero
> m;
= print_var(1);

=== a for-loop needs its parenthesis
> #;
=parse Exception: In 'R_Stmt_For_ctor(1)' Expected 'T_LRound' found 'T_Semicolon' at line: >>#;<<

=== a closing parenthesis where the condition clause stands is a missing expression
> #(;){}
=parse Exception: AssertError Failure rule_ctor(416) ASSERT: found 'T_RRound' >>#(;)<<

=== init and condition clauses must be ended by semicolons
> #(i = 0) {}
=parse Exception: In 'R_Stmt_For_ctor(2)' Expected 'T_Semicolon' found 'T_RRound' at line: >>#(i = 0)<<
> #(i = 0; i < 3) {}
=parse Exception: In 'R_Stmt_For_ctor(3)' Expected 'T_Semicolon' found 'T_RRound' at line: >>#(i = 0; i < 3)<<

=== a step clause must be closed
> #(;; x
=parse Exception: In 'R_Stmt_For_ctor(4)' Expected 'T_RRound' found 'T_Undefined' at line: >>#(;; x\0{16}<<

=== a for body needs its braces
> #(;;) x;
=parse Exception: In 'R_Stmt_For_ctor(5)' Expected 'T_LCurly' found 'T_Identifier' at line: >>#(;;) x<<
> #(;;) { x;
=parse Exception: In 'R_Stmt_For_ctor(6)' Expected 'T_RCurly' found 'T_Undefined' at line: >>#(;;) { x;\0{16}<<

=== well-formed continue, break and return statements parse and are refused when run
> #>;
= Exception: AssertError Failure rule_eval(224) Continuing, breaking and returning is not implemented
> @> 2;
= Exception: AssertError Failure rule_eval(224) Continuing, breaking and returning is not implemented
> #!;
= Exception: AssertError Failure rule_eval(224) Continuing, breaking and returning is not implemented
> @! 1;
= Exception: AssertError Failure rule_eval(224) Continuing, breaking and returning is not implemented
> #<;
= Exception: AssertError Failure rule_eval(224) Continuing, breaking and returning is not implemented
> @< 5;
= Exception: AssertError Failure rule_eval(224) Continuing, breaking and returning is not implemented

=== a continue in a block that does not run is never refused
> ?(0){#>;}{1;}
= print_var(1);

=== continue and break accept only a count or the semicolon after the keyword
> #> x;
=parse Exception: In 'R_Stmt_Continue_ctor(1)' Expected either 'T_Integer' or 'T_Semicolon' found 'T_Identifier' at line: >>#> x<<
> #!
=parse Exception: In 'R_Stmt_Break_ctor(1)' Expected either 'T_Integer' or 'T_Semicolon' found 'T_Undefined' at line: >>#!\0{16}<<

=== a count of continue or break must be followed by the semicolon
> @! 1 2;
=parse Exception: In 'R_Stmt_Break_ctor(2)' Expected 'T_Semicolon' found 'T_Integer' at line: >>@! 1 2<<
> @> 1
=parse Exception: In 'R_Stmt_Continue_ctor(2)' Expected 'T_Semicolon' found 'T_Undefined' at line: >>@> 1\0{16}<<

=== return accepts an expression or the semicolon after it
> #< )
=parse Exception: In 'R_Stmt_Return_ctor(1)' Expected either 'T_Identifier', 'T_String', 'T_Integer', 'T_Float', 'T_LRound', 'T_LSquare', 'T_LCurly', 'T_AddAdd', 'T_SubSub', 'T_Not', 'T_Cat' or 'T_Semicolon' found 'T_RRound' at line: >>#< )<<

=== a return value must be followed by the semicolon
> #< 1 2;
=parse Exception: In 'R_Stmt_Return_ctor(2)' Expected 'T_Semicolon' found 'T_Integer' at line: >>#< 1 2<<

=== an expression statement needs its semicolon
> 1 2;
=parse Exception: In 'R_Stmt_Expr_ctor(1)' Expected 'T_Semicolon' found 'T_Integer' at line: >>1 2<<

=== a-1 is a name followed by a negative integer, not a subtraction
> a-1;
=parse Exception: In 'R_Stmt_Expr_ctor(1)' Expected 'T_Semicolon' found 'T_Integer' at line: >>a-1<<

=== a - 1 with blanks subtracts
> a - 1;
= print_var(-1);

=== a statement may begin with a prefix operator; it parses and is refused when run
> ~x;
= Exception: AssertError Failure rule_eval(889) Not implemented
> !x;
= Exception: AssertError Failure rule_eval(889) Not implemented
