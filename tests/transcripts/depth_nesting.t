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
