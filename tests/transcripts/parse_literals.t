# Literals: array, map, aggregate, function and closure literals and parameter lists, with the
# comma rules that all their lists share.

=== empty array, map and aggregate literals
> [];
= print_var([]);
> [:];
= print_var([]);
> {:};
= print_var([]);

=== a comma before the closing bracket of an array adds no element
> [1,];
= print_var([1]);
> [1, 2,];
= print_var([1,2]);

=== a comma at the start of an array or after another comma is refused
> [,1];
=parse Exception: In 'R_Lit_Array_ctor(1)' Expected either 'T_Identifier', 'T_String', 'T_Integer', 'T_Float', 'T_LRound', 'T_LSquare', 'T_LCurly', 'T_AddAdd', 'T_SubSub', 'T_Not', 'T_Cat' or 'T_RSquare' found 'T_Comma' at line: >>[,<<
> [1,,2];
=parse Exception: In 'R_Lit_Array_ctor(1)' Expected either 'T_Identifier', 'T_String', 'T_Integer', 'T_Float', 'T_LRound', 'T_LSquare', 'T_LCurly', 'T_AddAdd', 'T_SubSub', 'T_Not', 'T_Cat' or 'T_RSquare' found 'T_Comma' at line: >>[1,,<<

=== two elements without a comma between them
> [1 2];
=parse Exception: In 'R_Lit_Array_ctor(2)' Expected either 'T_Comma' or 'T_RSquare' found 'T_Integer' at line: >>[1 2<<

=== a key and value without the opening colon make an array, which refuses the colon
> [1:2];
=parse Exception: In 'R_Lit_Array_ctor(2)' Expected either 'T_Comma' or 'T_RSquare' found 'T_Colon' at line: >>[1:<<

=== a map literal, with and without a comma before its closing bracket
> [:1:2];
= print_var([1:2]);
> [:1:2,];
= print_var([1:2]);

=== a comma at the start of a map or after another comma is refused
> [:,];
=parse Exception: In 'R_Lit_Map_ctor(2)' Expected either 'T_Identifier', 'T_String', 'T_Integer', 'T_Float', 'T_LRound', 'T_LSquare', 'T_LCurly', 'T_AddAdd', 'T_SubSub', 'T_Not', 'T_Cat' or 'T_RSquare' found 'T_Comma' at line: >>[:,<<
> [:1:2,,3:4];
=parse Exception: In 'R_Lit_Map_ctor(2)' Expected either 'T_Identifier', 'T_String', 'T_Integer', 'T_Float', 'T_LRound', 'T_LSquare', 'T_LCurly', 'T_AddAdd', 'T_SubSub', 'T_Not', 'T_Cat' or 'T_RSquare' found 'T_Comma' at line: >>[:1:2,,<<

=== a map key must be followed by a colon
> [:1 2];
=parse Exception: In 'R_Lit_Map_ctor(3)' Expected 'T_Colon' found 'T_Integer' at line: >>[:1 2<<
> [:1];
=parse Exception: In 'R_Lit_Map_ctor(3)' Expected 'T_Colon' found 'T_RSquare' at line: >>[:1]<<

=== a missing map value is a missing expression
> [:1:];
=parse Exception: AssertError Failure rule_ctor(416) ASSERT: found 'T_RSquare' >>[:1:]<<
> [:1:,];
=parse Exception: AssertError Failure rule_ctor(416) ASSERT: found 'T_Comma' >>[:1:,<<

=== two map entries without a comma between them
> [:1:2 3:4];
=parse Exception: In 'R_Lit_Map_ctor(4)' Expected either 'T_Comma' or 'T_RSquare' found 'T_Integer' at line: >>[:1:2 3<<

=== an aggregate literal, with and without a comma before its closing brace
> {:a:1};
= print_var([a:1]);
> {:a:1,};
= print_var([a:1]);

=== a comma at the start of an aggregate or after another comma is refused
> {:,};
=parse Exception: In 'R_Lit_Aggregate_ctor(2)' Expected either 'T_Identifier' or 'T_RCurly' found 'T_Comma' at line: >>{:,<<
> {:a:1,,b:2};
=parse Exception: In 'R_Lit_Aggregate_ctor(2)' Expected either 'T_Identifier' or 'T_RCurly' found 'T_Comma' at line: >>{:a:1,,<<

=== an aggregate member name must be an identifier, not a string or a number
> {:"a":1};
=parse Exception: In 'R_Lit_Aggregate_ctor(2)' Expected either 'T_Identifier' or 'T_RCurly' found 'T_String' at line: >>{:"a"<<
> {:1:2};
=parse Exception: In 'R_Lit_Aggregate_ctor(2)' Expected either 'T_Identifier' or 'T_RCurly' found 'T_Integer' at line: >>{:1<<

=== an aggregate member name must be followed by a colon
> {:a 1};
=parse Exception: In 'R_Lit_Aggregate_ctor(3)' Expected 'T_Colon' found 'T_Integer' at line: >>{:a 1<<

=== a missing member value is a missing expression
> {:a:};
=parse Exception: AssertError Failure rule_ctor(416) ASSERT: found 'T_RCurly' >>{:a:}<<

=== two aggregate members without a comma between them
> {:a:1 b:2};
=parse Exception: In 'R_Lit_Aggregate_ctor(4)' Expected either 'T_Comma' or 'T_RCurly' found 'T_Identifier' at line: >>{:a:1 b<<

=== function and closure literals, with a comma after the last parameter
> {{(a, b,) a;}};
= print_var(<function>);
> {(a,) a;};
= print_var(<closure>);

=== a comma after the last parameter adds no parameter
> {{(a, b,) b;}}(1, 2);
= print_var(2);

=== a comma at the start of a parameter list or after another comma is refused
> {{(,a) a;}};
=parse Exception: In 'R_Params_ctor(1)' Expected either 'T_Identifier' or 'T_RRound' found 'T_Comma' at line: >>{{(,<<
> {(a,,b) a;};
=parse Exception: In 'R_Params_ctor(1)' Expected either 'T_Identifier' or 'T_RRound' found 'T_Comma' at line: >>{(a,,<<

=== a parameter must be a name
> {(1) 1;};
=parse Exception: In 'R_Params_ctor(1)' Expected either 'T_Identifier' or 'T_RRound' found 'T_Integer' at line: >>{(1<<

=== two parameters without a comma between them
> {(a b) a;};
=parse Exception: In 'R_Params_ctor(2)' Expected either 'T_Comma' or 'T_RRound' found 'T_Identifier' at line: >>{(a b<<

=== a function literal without its parameter list fails the parameter list's first-token check
> {{ 1; }};
=parse Exception: AssertError Failure rule_ctor(1296) ASSERT: found 'T_Integer' >>{{ 1<<
> {{}};
=parse Exception: AssertError Failure rule_ctor(1296) ASSERT: found 'T_RCurly' >>{{}<<

=== a function literal needs two closing braces
> {{() 1;}
=parse Exception: In 'R_Lit_Function_ctor(3)' Expected 'T_RCurly' found 'T_Undefined' at line: >>{{() 1;}\0{16}<<
> {{() 1;};
=parse Exception: In 'R_Lit_Function_ctor(3)' Expected 'T_RCurly' found 'T_Semicolon' at line: >>{{() 1;};<<

=== a token that begins no statement ends a function body
> {{() 1; )}};
=parse Exception: In 'R_Lit_Function_ctor(2)' Expected 'T_RCurly' found 'T_RRound' at line: >>{{() 1; )<<

=== a token that begins no statement ends a closure body and fails its closing check, also at the end of the line
> {() 1; ) };
=parse Exception: In 'R_Lit_Closure_ctor(1)' Expected 'T_RCurly' found 'T_RRound' at line: >>{() 1; )<<
> {() ; };
=parse Exception: In 'R_Lit_Closure_ctor(1)' Expected 'T_RCurly' found 'T_Semicolon' at line: >>{() ;<<
> {()
=parse Exception: In 'R_Lit_Closure_ctor(1)' Expected 'T_RCurly' found 'T_Undefined' at line: >>{()\0{16}<<

=== literals nest inside literals
> [[1], {{() 2;}}];
= print_var([[ 0 : 1, ],(function)]);
