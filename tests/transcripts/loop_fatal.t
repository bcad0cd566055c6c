# The one way the loop ends on its own: an error message that is not valid UTF-8 cannot be
# reported. The report line stays unfinished on standard output, the printing failure goes to
# standard error and the process exits with status 1; no later line is run. The cases state
# every byte, progress lines included, to show where the output stops.
raw

=== a syntax error quoting a string literal with byte 0xFF ends the process
> 1 + 1;
> "a\xFFb" 1;
> 2;
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(2);
< Lexing ..
< Parsing ..
<- Exception: In 'R_Stmt_Expr_ctor(1)' Expected 'T_Semicolon' found 'T_Integer' at line: >>"a
! Error: 1invalid UTF-8 sequence
exit 1

=== a quoted multi-byte sequence cut short ends the process with the other message
> "ab\xE2\x82" 1;
> 2;
< Lexing ..
< Parsing ..
<- Exception: In 'R_Stmt_Expr_ctor(1)' Expected 'T_Semicolon' found 'T_Integer' at line: >>"ab
! Error: 4invalid UTF-8 sequence
exit 1

=== the whole line quoted at the end token can hold the bad byte
> x = "\xFF"
< Lexing ..
< Parsing ..
<- Exception: In 'R_Stmt_Expr_ctor(1)' Expected 'T_Semicolon' found 'T_Undefined' at line: >>x = "
! Error: 1invalid UTF-8 sequence
exit 1

=== a missing-operand window that starts inside a two-byte character ends the process
> 0;
> "\xC3\xA9" ~ abcdefghijk ~ ;
> 2;
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(0);
< Lexing ..
< Parsing ..
<- Exception: AssertError Failure rule_ctor(739) ASSERT: found 'T_Semicolon' >>
! Error: 1invalid UTF-8 sequence
exit 1

=== a missing-operand window that starts on the character's first byte is reported normally
> "\xC3\xA9" ~ abcdefghij ~ ;
> 2;
< Lexing ..
< Parsing ..
< Exception: AssertError Failure rule_ctor(739) ASSERT: found 'T_Semicolon' >>\xC3\xA9" ~ abcdefghij ~ ;<<
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(2);

=== a bad byte after the found token is not quoted and does not end the process
> x 1; "\xFF";
> 2;
< Lexing ..
< Parsing ..
< Exception: In 'R_Stmt_Expr_ctor(1)' Expected 'T_Semicolon' found 'T_Integer' at line: >>x 1<<
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(2);

=== a result line that is not valid UTF-8 is reported on the same line and the loop goes on
> "a\xFFb";
> 2;
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(aException: 1invalid UTF-8 sequence
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(2);
