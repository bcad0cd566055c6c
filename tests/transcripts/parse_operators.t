# Operator levels: a missing operand is reported by the routine of the level below the operator,
# precedence and grouping, and operator spellings that no level takes.

=== a missing value after an assignment
> x = ;
=parse Exception: AssertError Failure rule_ctor(416) ASSERT: found 'T_Semicolon' >>x = ;<<
> x += ;
=parse Exception: AssertError Failure rule_ctor(416) ASSERT: found 'T_Semicolon' >>x += ;<<

=== a missing operand after ||, &&, |, ^ and &
> a || ;
=parse Exception: AssertError Failure rule_ctor(493) ASSERT: found 'T_Semicolon' >>a || ;<<
> a && ;
=parse Exception: AssertError Failure rule_ctor(530) ASSERT: found 'T_Semicolon' >>a && ;<<
> a | ;
=parse Exception: AssertError Failure rule_ctor(568) ASSERT: found 'T_Semicolon' >>a | ;<<
> a ^ ;
=parse Exception: AssertError Failure rule_ctor(607) ASSERT: found 'T_Semicolon' >>a ^ ;<<
> a & ;
=parse Exception: AssertError Failure rule_ctor(647) ASSERT: found 'T_Semicolon' >>a & ;<<

=== a missing operand after a comparison, the shortest and the longest
> a < ;
=parse Exception: AssertError Failure rule_ctor(693) ASSERT: found 'T_Semicolon' >>a < ;<<
> a !<>= ;
=parse Exception: AssertError Failure rule_ctor(693) ASSERT: found 'T_Semicolon' >>a !<>= ;<<

=== a missing operand after +, - and ~ between operands
> a + ;
=parse Exception: AssertError Failure rule_ctor(739) ASSERT: found 'T_Semicolon' >>a + ;<<
> a - ;
=parse Exception: AssertError Failure rule_ctor(739) ASSERT: found 'T_Semicolon' >>a - ;<<
> a ~ ;
=parse Exception: AssertError Failure rule_ctor(739) ASSERT: found 'T_Semicolon' >>a ~ ;<<

=== a missing operand after *, / and %
> a * ;
=parse Exception: AssertError Failure rule_ctor(785) ASSERT: found 'T_Semicolon' >>a * ;<<
> a / ;
=parse Exception: AssertError Failure rule_ctor(785) ASSERT: found 'T_Semicolon' >>a / ;<<
> a % ;
=parse Exception: AssertError Failure rule_ctor(785) ASSERT: found 'T_Semicolon' >>a % ;<<

=== a missing operand after a prefix operator
> !;
=parse Exception: AssertError Failure rule_ctor(785) ASSERT: found 'T_Semicolon' >>!;<<
> x = ++;
=parse Exception: AssertError Failure rule_ctor(785) ASSERT: found 'T_Semicolon' >>x = ++;<<

=== a minus before a letter is subtraction and cannot begin an expression
> x = -a;
=parse Exception: AssertError Failure rule_ctor(416) ASSERT: found 'T_Sub' >>x = -<<

=== a minus before a digit belongs to the number
> x = -1;
= print_var(-1);

=== |= and &= are an operator followed by an assignment sign
> a |= b;
=parse Exception: AssertError Failure rule_ctor(568) ASSERT: found 'T_Ass' >>a |=<<
> a &= b;
=parse Exception: AssertError Failure rule_ctor(647) ASSERT: found 'T_Ass' >>a &=<<

=== no level takes << or >>: the expression ends before them
> a << b;
=parse Exception: In 'R_Stmt_Expr_ctor(1)' Expected 'T_Semicolon' found 'T_Shl' at line: >>a <<<<
> a >> b;
=parse Exception: In 'R_Stmt_Expr_ctor(1)' Expected 'T_Semicolon' found 'T_Shr' at line: >>a >><<

=== an operator where an operand belongs
> a + + b;
=parse Exception: AssertError Failure rule_ctor(739) ASSERT: found 'T_Add' >>a + +<<
> a * / b;
=parse Exception: AssertError Failure rule_ctor(785) ASSERT: found 'T_Div' >>a * /<<

=== ++ after an operand is its postfix increment, and the name after it ends the expression
> a ++ b;
=parse Exception: In 'R_Stmt_Expr_ctor(1)' Expected 'T_Semicolon' found 'T_Identifier' at line: >>a ++ b<<

=== multiplication binds tighter than addition
> 1 + 2 * 3;
= print_var(7);

=== subtraction groups to the left
> 10 - 4 - 3;
= print_var(3);

=== && binds tighter than ||
> 1 || 0 && 0;
= print_var(1);

=== a comparison binds tighter than &
> 5 & 3 == 3;
= print_var(1);

=== comparisons chain and group to the left
> 3 > 2 > 1;
= print_var(0);

=== assignments nest to the right
> x = y = 4;
= print_var(4);
> y;
= print_var(4);

=== any operand may stand before an assignment sign
> 1 = 2;
= print_var(2);
