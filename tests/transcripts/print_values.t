# The result line: the formatted text of each kind at the top, the text form of containers
# inside them, and a result line that fails on invalid UTF-8.

=== integers and truth values
> -5;
= print_var(-5);
> 0;
= print_var(0);
> 9223372036854775807;
= print_var(9223372036854775807);
> -9223372036854775807 - 1;
= print_var(-9223372036854775808);
> 1_000;
= print_var(1000);
> 1 < 2;
= print_var(1);
> 1 == 2;
= print_var(0);

=== an empty line and a name never assigned print UNSET
>
= print_var(UNSET);
> u;
= print_var(UNSET);

=== strings print their bytes as they are, a percent sign included
> "abc";
= print_var(abc);
> "100%";
= print_var(100%);
> "%s %d%%";
= print_var(%s %d%%);
> "";
= print_var();

=== escaped characters in strings print as themselves
raw
> "a\\nb";
> "a\\tb\\rc";
> "a\\0b";
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(a
< b);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(a\tb\rc);
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(a\0b);

=== valid multi-byte UTF-8 prints unchanged
> "\xC3\xA9";
= print_var(\xC3\xA9);

=== arrays list their element texts without blanks
> [1, 2];
= print_var([1,2]);
> [];
= print_var([]);
> [-1, "a", ""];
= print_var([-1,a,]);
> ["x y", "5%"];
= print_var([x y,5%]);

=== containers inside an array are written in their text form
> [[2]];
= print_var([[ 0 : 2, ]]);
> [[]];
= print_var([[ ]]);
> [{:x:2}];
= print_var([{ .x = 2, }]);
> [{:}];
= print_var([{ }]);
> [[:1:2], [:]];
= print_var([[ 1 : 2, ],[ ]]);
> [[[1]]];
= print_var([[ 0 : [ 0 : 1, ], ]]);

=== an unset element prints (unset) directly in the array and nothing deeper down
> [u];
= print_var([(unset)]);
> [1, u, 2];
= print_var([1,(unset),2]);
> [[u], {:a:u}];
= print_var([[ 0 : , ],{ .a = , }]);

=== a line break inside an element is printed as it is
raw
> ["x\\ny"];
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var([x
< y]);

=== aggregates and maps
> {:a:1};
= print_var([a:1]);
> {:a:1, b:"x", c:[1]};
= print_var([a:1,b:x,c:[ 0 : 1, ]]);
> {:};
= print_var([]);
> [:1:2];
= print_var([1:2]);
> [:];
= print_var([]);
> [:1:[2], 2:{:y:u}];
= print_var([1:[ 0 : 2, ],2:{ .y = , }]);
> {:a:u};
= print_var([a:(unset)]);
> [:1:u];
= print_var([1:(unset)]);

=== members and entries are listed in the order of their first insertion
> {:b:1, a:2, b:3};
= print_var([b:3,a:2]);
> [:3:1, 1:2, 3:3];
= print_var([3:3,1:2]);

=== functions and closures, alone and inside containers
> {{() 1;}};
= print_var(<function>);
> {() 1;};
= print_var(<closure>);
> [{{() 1;}}, {() 1;}];
= print_var([(function),(closure)]);
> [:1:{{() 1;}}, 2:{() 2;}];
= print_var([1:(function),2:(closure)]);
> {:f:{{() 1;}}};
= print_var([f:(function)]);

=== map keys are written in their text form: the empty string, unset, containers, functions
> [:"":3];
= print_var([:3]);
> [:u:1];
= print_var([(unset):1]);
> [:[1]:2];
= print_var([[ 0 : 1, ]:2]);
> [:{{() 1;}}:1];
= print_var([(function):1]);

=== the text form of arrays through ~
> "" ~ [1, 2];
= print_var([ 0 : 1, 1 : 2, ]);
> "" ~ [];
= print_var([ ]);
> "" ~ [u, "x y"];
= print_var([ 0 : , 1 : x y, ]);
> "" ~ [[1], {:b:[]}];
= print_var([ 0 : [ 0 : 1, ], 1 : { .b = [ ], }, ]);

=== the text form of aggregates, maps, functions, closures and unset through ~
> "" ~ {:a:1};
= print_var({ .a = 1, });
> "" ~ {:};
= print_var({ });
> "" ~ [:1:2];
= print_var([ 1 : 2, ]);
> "" ~ [:];
= print_var([ ]);
> "" ~ [:"":3];
= print_var([  : 3, ]);
> "" ~ {{() 1;}};
= print_var((function));
> "" ~ {() 1;};
= print_var((closure));
> "" ~ u;
= print_var();
> [1] ~ "!";
= print_var([ 0 : 1, ]!);

=== a result line with invalid UTF-8 stays unfinished, the report follows on it, and the loop goes on
raw
> "ab\xFF";
> 1;
< Lexing ..
< Parsing ..
< Executing ..
< Done!
<- print_var(ab
< Exception: 1invalid UTF-8 sequence
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(1);

=== invalid UTF-8 inside an array ends the result line after the valid part
raw
> ["ok", "\xFF"];
< Lexing ..
< Parsing ..
< Executing ..
< Done!
<- print_var([ok,
< Exception: 1invalid UTF-8 sequence

=== a variable assigned text with invalid UTF-8 keeps it although its result line failed
raw
> s = "7\xFF";
> s + 1;
< Lexing ..
< Parsing ..
< Executing ..
< Done!
<- print_var(7
< Exception: 1invalid UTF-8 sequence
< Lexing ..
< Parsing ..
< Executing ..
< Done!
< print_var(8);
