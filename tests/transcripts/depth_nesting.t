# Nesting far deeper than any program needs fails cleanly with "Stack Overflow" on the report
# line, and the next line still runs. The nesting limit is 250,000 levels in every build type.

=== three million nested brackets, then an ordinary line
> \<(\>{3000000}1\<)\>{3000000};
=parse Exception: Stack Overflow
> 1 + 1;
= print_var(2);

=== a hundred thousand nested brackets work
> \<(\>{100000}7\<)\>{100000};
= print_var(7);

=== a deeply nested if works; a deeper one fails
> \<? (1) { \>{100000}5;\<} { }\>{100000}
= print_var(5);
> \<? (1) { \>{300000}5;\<} { }\>{300000}
=parse Exception: Stack Overflow
> 6;
= print_var(6);

=== a long run of prefix operators fails at the limit
> \<!\>{300000}x;
=parse Exception: Stack Overflow
> \<!\>{1000}x;
= Exception: AssertError Failure rule_eval(889) Not implemented

=== a loop's body and a function's body nested almost to the limit are resolved and run
> # (k = 0; k < 2; k += 1) { x = \<(\>{249990}1\<)\>{249990}; } x;
= print_var(1);
> f = {{(n) \<(\>{249990}n\< + 1)\>{249990};}}; f(1);
= COPYING CONTEXT --------------------
= print_var(249991);
> # (k = 0; k < 2; k += 1) { \<? (1) { \>{100000}k;\<} { }\>{100000} }
= print_var(2);
