# Loops and function bodies, which run resolved: the cases where the resolved form reads a
# record where it lives, counts a loop in place or takes a variable's value again later, each
# beside the form of the same work that it must match.

=== an element passed as an argument is held while a later argument takes it away
> f = {{(x, y) x;}}; a = [1, 2];
= COPYING CONTEXT --------------------
= print_var([1,2]);
> # (k = 0; k < 1; k += 1) { r = f(a[0], a = 5); } r;
= print_var(1);
> a;
= print_var(5);

=== a counted loop compares its counter as the comparison does while either is no integer
> n = "-3"; c = 0; # (i = 0; i > n; i -= 1) { c += 1; } c;
= print_var(3);
> n = 3; c = 0; # (i = 0; i < n; i += 1) { ? (i == 1) { n = "x"; } { } c += 1; } c;
= print_var(2);
> c = 0; # (i = 0; i < 3; i += 1) { ? (i == 1) { i = "1"; } { } c += 1; } c;
= print_var(3);
> i;
= print_var(3);

=== a loop steps its counter by its own step when the step counts another name
> j = 10; c = 0; # (i = 0; i < 3; i = j + 1) { c += 1; } c;
= print_var(1);
> c = 0; # (i = 0; i < 3; i = i - 1) { c += 1; ? (c == 4) { i = 9; } { } } c;
= print_var(4);
> c = 0; # (i = 5; i > 0; i -= 2) { c += 1; } i;
= print_var(-1);

=== a counted loop stops where its test's operator says
> c = 0; # (i = 0; i <= 4; i += 1) { c += 1; } [c, i];
= print_var([5,5]);
> c = 0; # (i = 9; i > 4; i -= 2) { c += 1; } [c, i];
= print_var([3,3]);
> c = 0; # (i = 9; i >= 4; i -= 1) { c += 1; } [c, i];
= print_var([6,3]);
> c = 0; # (i = 10; i != 4; i -= 3) { c += 1; } [c, i];
= print_var([2,4]);
> c = 0; # (i = 8; i !< 6; i -= 1) { c += 1; } [c, i];
= print_var([3,5]);
> c = 0; # (i = 0; i <> 3; i = i + 1) { c += 1; } [c, i];
= print_var([3,3]);

=== a loop stepped by a name reads the name at every step, as the step's own operation does
> c = 0; # (i = 0; i < 20; i += k) { c += 1; k = c; } [c, i, k];
= print_var([6,21,6]);
> c = 0; # (i = 0; i < 9; i = i + d) { c += 1; d = "2"; } [c, i];
= print_var([5,10]);
> c = 0; # (i = 1; i < 40; i += i) { c += 1; } [c, i];
= print_var([6,64]);
> # (i = 30; i > 0; i = i - w) { w = 4; } [i, w];
= print_var([-2,4]);
> # (i = 0; i < 10; i += e) { ? (i == 2) { e = "3"; } { e = 2; } } [i, e];
= print_var([11,2]);
> # (i = 0; i < 3; i += f) { f = 1; } f;
= print_var(1);

=== a loop whose body never runs yields a new unset value, not the body's variable
> x = 5; # (i = 0; i < 0; i += 1) { x = 1; }
= print_var(UNSET);
> # (i = 0; i; i = 0) { x = 1; }
= print_var(UNSET);
> # (i = 0; i < 2; i += 1) { x = i; }
= print_var(1);

=== a text joined from an element grows a new text, not the element
> a = ["x"]; g = {{() "1";}}; # (k = 0; k < 1; k += 1) { t = a[0] ~ g() ~ "y"; } a[0];
= COPYING CONTEXT --------------------
= print_var(x);
> t;
= print_var(x1y);

=== a closure reads its frame copy's variables, and makes in its call's frame what the copy lacks
> step = 2; add = {(x) x + step;};
= COPYING CONTEXT --------------------
= print_var(<closure>);
> s = 0; # (i = 0; i < 3; i += 1) { s = add(s); } s;
= print_var(6);
> step = 5; add(0);
= print_var(2);
> cnt = {(x) n = x + 1; n;};
= COPYING CONTEXT --------------------
= COPYING CONTEXT --------------------
= print_var(<closure>);
> n = 100; cnt(1);
= print_var(2);
> cnt(2);
= print_var(3);
> n;
= print_var(100);

=== a closure's parameter hides the captured variable of its name
> step = 5; g = {(step) step + 1;};
= COPYING CONTEXT --------------------
= print_var(<closure>);
> g(9);
= print_var(10);
> # (i = 0; i < 2; i += 1) { r = {(x) x + step;}(i); } r;
= print_var(6);

=== an element assigned in place, passed as an argument, is held while a later one takes it away
> a = {: b : 1}; f = 2; g = {{(x, y) x;}};
= COPYING CONTEXT --------------------
= print_var(<function>);
> # (k = 0; k < 1; k += 1) { r = g(a.b += f, a = 5); } r;
= print_var(3);
> a = [1]; # (k = 0; k < 1; k += 1) { r = g(a[0] += f, a = 5); } r;
= print_var(3);

=== an element or member assigned a value made of its own variable's members and elements
> p = {: x : 1};
= print_var([x:1]);
> # (k = 0; k < 2; k += 1) { p.x = p.y + p.x; } p;
= print_var([x:1,y:(unset)]);
> b = [1, 2]; # (k = 0; k < 1; k += 1) { b[1] = b[0] + b[1] * 10; } b;
= print_var([1,21]);

=== a target assigned a value whose evaluation replaces the target's variable
> a = [1, 2]; # (k = 0; k < 1; k += 1) { a[0] = a[{(x) a = 7; 0;}(1)] + 1; } a;
= print_var(7);
> q = {: x : 1}; # (k = 0; k < 1; k += 1) { q.x = {(x) q = 3; 5;}(1) + q.x; } q;
= print_var([x:(unset)]);

=== a text grown in place by itself, and a text that another variable shares
> s = "ab"; # (k = 0; k < 2; k += 1) { s ~= s; } s;
= print_var(abababab);
> t = s; # (k = 0; k < 1; k += 1) { s ~= "x"; } t;
= print_var(abababab);
> s;
= print_var(ababababx);
> a = ["y"]; # (k = 0; k < 1; k += 1) { s ~= a[0]; s ~= 5; } s;
= print_var(ababababxy5);

=== a target assigned one operator on itself reads itself as the right operand left it
> p = {: x : 1}; a = [1, 2]; s = 5;
= print_var(5);
> # (k = 0; k < 3; k += 1) { p.x = p.x * 2; a[1] = a[1] + k; a[5] = a[5] + 1; s = s - {(x) s = 100; 1;}(0); } [p, a, s];
= print_var([{ .x = 8, },[ 0 : 1, 1 : 5, ],99]);
> q = 7; # (k = 0; k < 1; k += 1) { q.y = q.y + 1; } q;
= print_var([y:1]);
> r = [3]; # (k = 0; k < 2; k += 1) { r[0] = r[0] < 5; } r;
= print_var([1]);
> p = {: x : 1}; g = {: x : 10}; b = [20]; # (k = 0; k < 1; k += 1) { p.x = g.x + 1; a[0] = b[0] + 1; } [p, a];
= print_var([{ .x = 11, },[ 0 : 21, 1 : 5, ]]);

=== a name assigned one operator on two integers, and on operands of other kinds
> a = 17; b = 5; # (k = 0; k < 1; k += 1) { x = 0; x = a / b; y = 0; y = a % b; z = 0; z = a * b; w = 0; w = a - b; } [x, y, z, w];
= print_var([3,2,85,12]);
> # (k = 0; k < 1; k += 1) { x = 100; x = x / 7; y = 100; y = y % 7; z = 3; z = z * 5; w = 3; w = w - 5; } [x, y, z, w];
= print_var([14,2,15,-2]);
> # (k = 0; k < 1; k += 1) { x = 1; x = u + 1; y = 1; y = "5" + 1; z = 1; z = [1] * 2; } [x, y, z];
= print_var([1,6,0]);
> # (k = 0; k < 1; k += 1) { x = "5"; x = x + 1; y = "abc"; y = y * 2; z = [2]; z = z - 1; } [x, y, z];
= print_var([6,0,-1]);
> p = {: x : "5", y : 7}; # (k = 0; k < 1; k += 1) { p.x = p.x + 1; p.y = p.y % 4; q = 9; q = q / 0; }
= Exception: Integer Divide by Zero
> p;
= print_var([x:6,y:3]);

=== an element of an element is read and assigned where it lives, level by level
> g = [[1, 2], [3, [4, 5]], 6]; m = [: 1 : [7, 8]];
= print_var([1:[ 0 : 7, 1 : 8, ]]);
> # (i = 0; i < 1; i += 1) { r = [g[1][1][0], g[5][0], g[0][9], g[2][0], g[1][1][1]]; } r;
= print_var([4,(unset),(unset),(unset),5]);
> # (i = 0; i < 1; i += 1) { g[0][1] = 20; g[1][1][0] = 40; g[7][0] = 1; g[0][5] = 9; } g;
= print_var([[ 0 : 1, 1 : 20, ],[ 0 : 3, 1 : [ 0 : 40, 1 : 5, ], ],6]);
> # (i = 0; i < 1; i += 1) { x = g[0][k]; } [x, k];
= print_var([1,(unset)]);
> # (i = 0; i < 1; i += 1) { g[1][0] = g[0][0] + g[1][0]; m[1][0] = m[1][1] * 2; } [g[1][0], m];
= print_var([4,[ 1 : [ 0 : 16, 1 : 8, ], ]]);
> # (i = 0; i < 1; i += 1) { q = g[0][-1]; } q;
= Exception: ArrayBoundsError rules(1050)
> # (i = 0; i < 1; i += 1) { q = m[2][0]; } q;
= Exception: ArrayBoundsError rules(1064)

=== an element of an element is held where a later evaluation takes its array away
> g = [[1, 2]]; # (i = 0; i < 1; i += 1) { g[0][1] = (g = 5); } g;
= print_var(5);
> g = [[1, 2]]; # (i = 0; i < 1; i += 1) { q = g[0][(g = 3) - 3]; } [q, g];
= print_var([1,3]);
> a = [[1]]; b = [[5]]; # (i = 0; i < 1; i += 1) { a[0][0] = b[(a = 0)][0]; } [a, b];
= print_var([0,[ 0 : [ 0 : 5, ], ]]);

=== a call read as an operand keeps what its frame let go of
> id = {{(x) x;}}; h = {{(k) a = [7, 8]; ? (k) { a[1]; } { a[0]; }}};
= COPYING CONTEXT --------------------
= COPYING CONTEXT --------------------
= print_var(<function>);
> # (i = 0; i < 1; i += 1) { r = id(3) + id(4); s = h(1) + h(0); u = h(1) + (h = 0); } [r, s, u];
= print_var([7,15,8]);
> t = {{() "abc";}};
= COPYING CONTEXT --------------------
= print_var(<function>);
> # (i = 0; i < 1; i += 1) { q = t(); r = t() ~ (t = 0); } [q, r, t];
= print_var([abc,abc0,0]);


=== arithmetic of several operators on names and literals wraps and truncates as each operator does
> m = 9223372036854775807; # (k = 0; k < 1; k += 1) { r = (m + 1) * 2 - m * m + k; } r;
= print_var(-1);
> a = -7; # (k = 0; k < 1; k += 1) { p = a / 2 * 3 + k; q = a % 3 + k; r = (a - 1) / (k - 2) % 3; s = 7 % a * (k - 1); } [p, q, r, s];
= print_var([-9,-1,1,0]);
> m = -9223372036854775807 - 1; # (k = 0; k < 1; k += 1) { p = m / (k - 1) + k; q = m % (k - 1) + k; r = k - m * (k - 1); } [p, q, r];
= print_var([-9223372036854775808,0,-9223372036854775808]);
> a = 7; b = 2; # (k = 0; k < 1; k += 1) { p = (k + a) * (3 + b) - (a / b) * (k + 1); q = (a - k) * (b - k) + a % b * 2; } [p, q];
= print_var([32,16]);

=== a zero divisor met by such arithmetic fails as its operator does, after the passes before it
> # (k = 0; k < 2; k += 1) { r = (k + 1) / (1 - k) * 2; } r;
= Exception: Integer Divide by Zero
> r;
= print_var(2);
> # (k = 0; k < 2; k += 1) { r = k % 0 + 1; } r;
= Exception: Integer Divide by Zero
> # (k = 0; k < 3; k += 1) { r = (k + 1) * (3 / (k - 1)); } r;
= Exception: Integer Divide by Zero

=== such arithmetic reads an operand that is no integer as its operators do
> x = 1; # (k = 0; k < 3; k += 1) { r = (x + k) * 2 % 5; x = "3"; } r;
= print_var(0);
> # (k = 0; k < 1; k += 1) { r = (zz + 1) * 2 + k; } [r, zz];
= print_var([2,(unset)]);
> s = "4"; # (k = 0; k < 1; k += 1) { r = (s + 1) * 2 - k; } r;
= print_var(10);
> v = [1]; # (k = 0; k < 1; k += 1) { p = (v + 1) * 2 + k; } p;
= print_var(2);
> m = [: 1 : 2]; # (k = 0; k < 1; k += 1) { p = (k + m) * 2 + k; } p;
= Exception: Switch Default var(322)
> f = {{(x) x;}}; # (k = 0; k < 1; k += 1) { p = (f + 1) * 2 + k; } p;
= COPYING CONTEXT --------------------
= print_var(2);

=== a function's or a closure's body of such arithmetic reads its parameters and captured names
> g = {{(a, b, c) (a + b * c) % 7 - a / (b - c);}}; [g(10, 2, 3), g(-10, 3, 2)];
= COPYING CONTEXT --------------------
= print_var([12,6]);
> g(10, 3, 3);
= Exception: Integer Divide by Zero
> h = {(x) x * (x - step) % 11;}; step = 4; h(9);
= COPYING CONTEXT --------------------
= COPYING CONTEXT --------------------
= print_var(4);
