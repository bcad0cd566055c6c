# Operator evaluation: short-circuit logic, the fourteen comparisons, bit operators, text joining,
# arithmetic with its conversions, wrap-around, division and remainder, and the refused prefix
# operators.

=== "||" and "&&" give 1 or 0, never an operand
> [2 || 0, 0 || 3, 0 || 0, 2 && 3, 2 && 0, 0 && 1];
= print_var([1,1,0,1,0,0]);
> ["" || "x", [] && 1, "0" && [0], u || {{() }}];
= print_var([1,0,1,1]);

=== "||" and "&&" skip the right operand when the left one decides
> x = 0;
= print_var(0);
> 1 || (x = 5);
= print_var(1);
> 0 && (x = 6);
= print_var(0);
> x;
= print_var(0);
> 0 || (x = 7);
= print_var(1);
> x;
= print_var(7);
> 1 && (x = 0);
= print_var(0);
> x;
= print_var(0);

=== a skipped operand does not create its name
> 0 && b;
= print_var(0);
> 1 || b;
= print_var(1);
> c = {() b += 1;};
= COPYING CONTEXT --------------------
= print_var(<closure>);
> c();
= print_var(1);
> c();
= print_var(1);

=== a name that was read is held by the frame copy of a closure
> b;
= print_var(UNSET);
> c = {() b += 1;};
= COPYING CONTEXT --------------------
= print_var(<closure>);
> c();
= print_var(1);
> c();
= print_var(2);
> b;
= print_var(UNSET);

=== a map fails as the left operand of "||" and "&&" and as a right operand that is reached
> m = [:];
= print_var([]);
> m || 1;
= Exception: Switch Default var(304)
> m && 1;
= Exception: Switch Default var(304)
> 1 || m;
= print_var(1);
> 0 && m;
= print_var(0);
> 0 || m;
= Exception: Switch Default var(304)
> 1 && m;
= Exception: Switch Default var(304)
> 1 && {() 1;};
= Exception: Switch Default var(304)

=== every comparison on integers below, equal to and above
> [1 == 2, 2 == 2, 3 == 2];
= print_var([0,1,0]);
> [1 < 2, 2 < 2, 3 < 2];
= print_var([1,0,0]);
> [1 > 2, 2 > 2, 3 > 2];
= print_var([0,0,1]);
> [1 <= 2, 2 <= 2, 3 <= 2];
= print_var([1,1,0]);
> [1 >= 2, 2 >= 2, 3 >= 2];
= print_var([0,1,1]);
> [1 <> 2, 2 <> 2, 3 <> 2];
= print_var([1,0,1]);
> [1 <>= 2, 2 <>= 2, 3 <>= 2];
= print_var([1,1,1]);
> [1 != 2, 2 != 2, 3 != 2];
= print_var([1,0,1]);
> [1 !< 2, 2 !< 2, 3 !< 2];
= print_var([0,1,1]);
> [1 !> 2, 2 !> 2, 3 !> 2];
= print_var([1,1,0]);
> [1 !<= 2, 2 !<= 2, 3 !<= 2];
= print_var([0,0,1]);
> [1 !>= 2, 2 !>= 2, 3 !>= 2];
= print_var([1,0,0]);
> [1 !<> 2, 2 !<> 2, 3 !<> 2];
= print_var([0,1,0]);
> [1 !<>= 2, 2 !<>= 2, 3 !<>= 2];
= print_var([0,0,0]);

=== integer comparisons are signed
> [-1 < 1, -5 > -6, -9223372036854775807 < 9223372036854775807, 0 > -1];
= print_var([1,1,1,1]);

=== comparison chains compare the truth value of the left part
> [1 < 2 < 3, 3 > 2 > 1, 1 == 1 == 1];
= print_var([1,0,1]);

=== a comparison with one integer converts a string or unset operand
> 1 == "1";
= print_var(1);
> "12abc" == 12;
= print_var(1);
> "-3" < 0;
= print_var(1);
> "abc" == 0;
= print_var(1);
> u == 0;
= print_var(1);
> [] == 0;
= print_var(1);
> {{() }} == 0;
= print_var(1);

=== a comparison without an integer operand gives UNSET
> "a" == "a";
= print_var(UNSET);
> "1" < "2";
= print_var(UNSET);
> "x" <>= "y";
= print_var(UNSET);
> u == v;
= print_var(UNSET);
> [1] == [1];
= print_var(UNSET);
> [:] == [:];
= print_var(UNSET);

=== a comparison with a map or closure operand fails, even one that is always true
> [:] == 0;
= Exception: Switch Default var(322)
> 1 <>= [:];
= Exception: Switch Default var(322)
> 0 !<>= {() 1;};
= Exception: Switch Default var(322)

=== bit operators on integers
> [6 | 3, 6 ^ 3, 6 & 3];
= print_var([7,5,2]);
> [-1 & 255, -1 ^ 0, 5 | -8];
= print_var([255,-1,-3]);
> [2 & 2 == 2, 1 | 2 ^ 3 & 1];
= print_var([0,3]);

=== bit operators convert every operand to an integer
> "12" | 1;
= print_var(13);
> "12" & "10";
= print_var(8);
> u | 4;
= print_var(4);
> [] ^ 5;
= print_var(5);
> {{() }} | 2;
= print_var(2);
> "a" ^ "b";
= print_var(0);

=== a bit operator evaluates both operands before it converts them
> x = 1;
= print_var(1);
> [:] ^ (x = 3);
= Exception: Switch Default var(322)
> x;
= print_var(3);
> 1 & {() 1;};
= Exception: Switch Default var(322)

=== "~" joins a string and an integer in both orders
> "a" ~ 1;
= print_var(a1);
> 1 ~ "a";
= print_var(1a);
> "n" ~ -5;
= print_var(n-5);
> "" ~ "";
= print_var();

=== "~" without a string operand gives UNSET
> 1 ~ 2;
= print_var(UNSET);
> u ~ v;
= print_var(UNSET);
> [1] ~ 2;
= print_var(UNSET);

=== "~" with an unset operand joins the empty text
> "a" ~ u;
= print_var(a);
> u ~ "b";
= print_var(b);

=== "~" joins the text form of containers, functions and closures
> "x" ~ [1, [2]];
= print_var(x[ 0 : 1, 1 : [ 0 : 2, ], ]);
> "m" ~ [: 1 : "v"];
= print_var(m[ 1 : v, ]);
> "g" ~ {: k : u};
= print_var(g{ .k = , });
> "c" ~ {() 1;} ~ {{() }};
= print_var(c(closure)(function));

=== "~" shares its level with "+" and groups to the left
> "a" ~ 1 + 2;
= print_var(3);
> 1 + 2 ~ "a";
= print_var(3a);

=== arithmetic on two strings gives UNSET, on a string and an integer reads the digits
> "1" + "2";
= print_var(UNSET);
> "1" + 2;
= print_var(3);
> "3" * 2;
= print_var(6);
> 2 * "ab";
= print_var(0);
> "2" * "3";
= print_var(UNSET);
> "7" - 2;
= print_var(5);
> "a" - "b";
= print_var(UNSET);
> "9" / 2;
= print_var(4);
> "9" % "2";
= print_var(UNSET);
> "1.5" + 0;
= print_var(15);

=== arithmetic counts unset values, arrays and functions as 0
> [u - 1, [] + 1, {{() }} * 3, "" + 1];
= print_var([-1,1,0,1]);

=== arithmetic with a map or closure fails unless no operand is an integer
> [:] + 1;
= Exception: Switch Default var(322)
> 1 - {() 1;};
= Exception: Switch Default var(322)
> [:] * "2";
= print_var(UNSET);
> [:] / [:];
= print_var(UNSET);
> x = 1;
= print_var(1);
> [:] + (x = 4);
= Exception: Switch Default var(322)
> x;
= print_var(4);

=== integers wrap around at both ends
> 9223372036854775807 + 1;
= print_var(-9223372036854775808);
> -9223372036854775807 - 1;
= print_var(-9223372036854775808);
> -9223372036854775807 - 2;
= print_var(9223372036854775807);
> 9223372036854775807 * 2;
= print_var(-2);
> 9223372036854775807 - -9223372036854775807;
= print_var(-2);

=== the most negative integer in arithmetic
> m = -9223372036854775807 - 1;
= print_var(-9223372036854775808);
> m - 1;
= print_var(9223372036854775807);
> m * -1;
= print_var(-9223372036854775808);
> 0 - m;
= print_var(-9223372036854775808);
> m + m;
= print_var(0);

=== division truncates toward zero and the remainder has the sign of the dividend
> [7 / 2, -7 / 2, 7 / -2, -7 / -2];
= print_var([3,-3,-3,3]);
> [7 % 2, -7 % 2, 7 % -2, -7 % -2];
= print_var([1,-1,1,-1]);
> [6 % 3, -6 % 3, 0 / -5, 1 / 2, -1 / 2];
= print_var([0,0,0,0,0]);

=== multiplication binds tighter than addition and both group to the left
> [2 + 3 * 4, 20 - 6 / 3, 7 - 2 - 1, 100 / 10 / 5, 7 % 4 * 2];
= print_var([14,18,4,2,6]);
> a = 7; b = 3; a - b + 10 - 1;
= print_var(13);
> a % b * 5 / 2;
= print_var(2);
> a * b % 4 - a / b + "5" - u;
= print_var(4);

=== division and remainder by zero fail
> 1 / 0;
= Exception: Integer Divide by Zero
> 1 % 0;
= Exception: Integer Divide by Zero
> 0 / 0;
= Exception: Integer Divide by Zero
> 1 / u;
= Exception: Integer Divide by Zero
> 5 % "abc";
= Exception: Integer Divide by Zero
> 1 / [];
= Exception: Integer Divide by Zero

=== division of two operands that are not integers gives UNSET without failing
> "1" / "0";
= print_var(UNSET);
> u / v;
= print_var(UNSET);
> u % v;
= print_var(UNSET);

=== a failing division keeps what its left operand did and skips the rest
> x = 1;
= print_var(1);
> (x = 5) / 0;
= Exception: Integer Divide by Zero
> x;
= print_var(5);
> (1 / 0) + (x = 9);
= Exception: Integer Divide by Zero
> x;
= print_var(5);

=== the most negative integer divided by -1 is itself with remainder 0
> m = -9223372036854775807 - 1;
= print_var(-9223372036854775808);
> m / -1;
= print_var(-9223372036854775808);
> m % -1;
= print_var(0);
> m / 10;
= print_var(-922337203685477580);
> m % 10;
= print_var(-8);

=== prefix operators are refused
> x = 1;
= print_var(1);
> !x;
= Exception: AssertError Failure rule_eval(889) Not implemented
> ++x;
= Exception: AssertError Failure rule_eval(889) Not implemented
> --x;
= Exception: AssertError Failure rule_eval(889) Not implemented
> ~x;
= Exception: AssertError Failure rule_eval(889) Not implemented
> !!x;
= Exception: AssertError Failure rule_eval(889) Not implemented
> x;
= print_var(1);

=== a refused prefix operator does not evaluate its operand
> x = 1;
= print_var(1);
> !(x = 5);
= Exception: AssertError Failure rule_eval(889) Not implemented
> !x++;
= Exception: AssertError Failure rule_eval(889) Not implemented
> x;
= print_var(1);
> y = "a" ~ ~(x = 7);
= Exception: AssertError Failure rule_eval(889) Not implemented
> x;
= print_var(1);
> y;
= print_var(UNSET);

=== a refused prefix operator does not create its operand's name
> !b;
= Exception: AssertError Failure rule_eval(889) Not implemented
> ++b;
= Exception: AssertError Failure rule_eval(889) Not implemented
> c = {() b += 1;};
= COPYING CONTEXT --------------------
= print_var(<closure>);
> c();
= print_var(1);
> c();
= print_var(1);

=== chains of three or more logical and bit operators group to the left
> 0 || 0 || 3;
= print_var(1);
> 0 || 0 || 0;
= print_var(0);
> 1 && 2 && 0;
= print_var(0);
> 1 && 2 && 3 && 4;
= print_var(1);
> 1 | 2 | 4 | 8;
= print_var(15);
> 7 ^ 1 ^ 2;
= print_var(4);
> 15 & 7 & 3;
= print_var(3);
> "12" | 1 | "a";
= print_var(13);
> 1 || 0 && 0;
= print_var(1);
> 6 & 3 | 8 ^ 1;
= print_var(11);

=== a chain stops at the first operand that decides it
> n = 0;
= print_var(0);
> 0 && (n = 1) && (n = 2); n;
= print_var(0);
> 1 || (n = 1) || (n = 2); n;
= print_var(0);
> 0 || (n += 1) || (n += 10); n;
= print_var(1);
> 1 && (n += 100) && 0 && (n += 1000); n;
= print_var(101);

=== every operand of a bit chain is evaluated before the next operator
> n = 1;
= print_var(1);
> n | (n = 2) | (n = 4);
= print_var(6);
> n ^ (n += 1) ^ n;
= print_var(5);

=== a string that overflows counts as 0 in arithmetic and comparisons
> s = "99999999999999999999";
= print_var(99999999999999999999);
> s + 1;
= print_var(1);
> s < 1;
= print_var(1);
> s | 2;
= print_var(2);

=== a chain of "~" joins every operand in order and leaves its first operand as it was
> a = "x"; b = a ~ "y" ~ 1 ~ "z" ~ [2];
= print_var(xy1z[ 0 : 2, ]);
> a;
= print_var(x);
> "p" ~ 1 + 2 ~ "q" ~ 3;
= print_var(3q3);
> 1 ~ 2 ~ "r";
= print_var(r);

=== operands in brackets in brackets, as deep as the chains of single-child levels go
> x = 4; ((((((((((((1 + 2)))))))))))) * (((((((((((((((((((((((((x)))))))))))))))))))))))));
= print_var(12);
> ((((((((((((((((((((((((((((((((((((((((x = x + 1)))))))))))))))))))))))))))))))))))))))); x;
= print_var(5);

# "~" gives UNSET unless an operand is a text, wherever it stands in a chain of "+" and "~"
=== a join of numbers in a chain is UNSET
> 1 + 2 ~ 3;
= print_var(UNSET);
> 1 ~ 2 ~ 3;
= print_var(UNSET);
> x = 1; x + 2 ~ 3 ~ 4;
= print_var(UNSET);
