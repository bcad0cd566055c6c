# Indexing: one element of an array (the element itself), subranges (new arrays of copies, reversed
# or filled up with unset values), map lookups by key identity, and indexing of other values.

=== one index yields the element itself, which can be assigned
> a = [10, 20, 30, 40, 50];
= print_var([10,20,30,40,50]);
> a[1];
= print_var(20);
> a[1] = 7;
= print_var(7);
> a;
= print_var([10,7,30,40,50]);

=== an index at or past the end yields a new unset value and does not grow the array
> a = [10, 20, 30, 40, 50];
= print_var([10,20,30,40,50]);
> a[5];
= print_var(UNSET);
> a[99];
= print_var(UNSET);
> a[5] = 1;
= print_var(1);
> a;
= print_var([10,20,30,40,50]);

=== a negative single index fails
> a = [10, 20, 30, 40, 50];
= print_var([10,20,30,40,50]);
> a[-1];
= Exception: ArrayBoundsError rules(1050)

=== index values are converted to integers
> a = [10, 20, 30, 40, 50];
= print_var([10,20,30,40,50]);
> a["3"];
= print_var(40);
> a[u];
= print_var(10);
> a[[:]];
= Exception: Switch Default var(322)

=== subranges in either direction; the upper position is exclusive
> a = [10, 20, 30, 40, 50];
= print_var([10,20,30,40,50]);
> a[1, 3];
= print_var([20,30]);
> a[3, 1];
= print_var([30,20]);
> a[0, 5];
= print_var([10,20,30,40,50]);
> a[4, 0];
= print_var([40,30,20,10]);
> a[2, 2];
= print_var([]);

=== negative bounds of a subrange count from the end, once each, after the swap
> a = [10, 20, 30, 40, 50];
= print_var([10,20,30,40,50]);
> a[-2, 5];
= print_var([40,50]);
> a[-1, -3];
= print_var([40,30]);
> a[-3, -1];
= print_var([30,40]);
> a[-5, 0];
= print_var([]);

=== a subrange longer than the array is filled up with unset values
> a = [10, 20, 30, 40, 50];
= print_var([10,20,30,40,50]);
> a[0, 7];
= print_var([10,20,30,40,50,(unset),(unset)]);
> a[3, 9];
= print_var([40,50,(unset),(unset),(unset),(unset)]);
> a[9, 3];
= print_var([(unset),(unset),(unset),(unset),50,40]);

=== a long subrange that starts outside the array holds only unset values
> a = [10, 20, 30, 40, 50];
= print_var([10,20,30,40,50]);
> a[-9, 2];
= print_var([(unset),(unset),(unset),(unset),(unset),(unset)]);
> a[7, 14];
= print_var([(unset),(unset),(unset),(unset),(unset),(unset),(unset)]);

=== a subrange no longer than the array fails when it reaches outside it
> a = [10, 20, 30, 40, 50];
= print_var([10,20,30,40,50]);
> a[2, 6];
= Exception: ArrayBoundsError rules(1036)
> a[9, 7];
= Exception: ArrayBoundsError rules(1036)

=== a subrange with a negative number of places fails
> a = [10, 20, 30, 40, 50];
= print_var([10,20,30,40,50]);
> a[-1, 2];
= Exception: ArrayBoundsError rules(1025)
> a[0, -1];
= Exception: ArrayBoundsError rules(1025)

=== a subrange of more places than 32 bits can count fails
> a = [10, 20, 30, 40, 50];
= print_var([10,20,30,40,50]);
> a[0, 4294967296];
= Exception: ArrayBoundsError rules(1025)

=== further index values are evaluated and ignored
> a = [10, 20, 30, 40, 50];
= print_var([10,20,30,40,50]);
> a[1, 3, x = 7];
= print_var([20,30]);
> x;
= print_var(7);

=== an empty index list yields a copy of the whole array
> a = [10, 20, 30, 40, 50];
= print_var([10,20,30,40,50]);
> a[];
= print_var([10,20,30,40,50]);
> a[][0] = 1;
= print_var(1);
> a;
= print_var([10,20,30,40,50]);

=== the places of a subrange are deep copies
> a = [10, 20, 30, 40, 50];
= print_var([10,20,30,40,50]);
> a[0, 2][0] = 99;
= print_var(99);
> a;
= print_var([10,20,30,40,50]);
> b = [[1]];
= print_var([[ 0 : 1, ]]);
> b[0, 1][0][0] = 5;
= print_var(5);
> b;
= print_var([[ 0 : 1, ]]);

=== index values are evaluated left to right and a failure keeps the earlier effects
> a = [10, 20, 30, 40, 50];
= print_var([10,20,30,40,50]);
> a[x = 1, 1 / 0];
= Exception: Integer Divide by Zero
> x;
= print_var(1);

=== the kind of the indexed value is read after the index values
> n = 5;
= print_var(5);
> n[n = [1, 2]];
= print_var(1);

=== an array literal holds the named variables themselves
> v = 1;
= print_var(1);
> [v, v][1] = 4;
= print_var(4);
> v;
= print_var(4);

=== a map lookup yields the stored value itself, which can be assigned
> m = [:1:"one", 2:"two"];
= print_var([1:one,2:two]);
> m[2];
= print_var(two);
> m[1] = "uno";
= print_var(uno);
> m;
= print_var([1:uno,2:two]);

=== a missing key fails, also as the target of an assignment, and adds no entry
> m = [:1:2];
= print_var([1:2]);
> m[3];
= Exception: ArrayBoundsError rules(1064)
> m[3] = 4;
= Exception: ArrayBoundsError rules(1064)
> m;
= print_var([1:2]);

=== a value of a map literal is the named variable itself
> v = 1;
= print_var(1);
> [:1:v][1] = 6;
= print_var(6);
> v;
= print_var(6);

=== a string key is found through the variable that was the key, not through a literal
> k = "key";
= print_var(key);
> m = [:k:1];
= print_var([key:1]);
> m[k];
= print_var(1);
> m["key"];
= Exception: ArrayBoundsError rules(1064)

=== a string literal key is found by no other literal of the same text
> m = [:"a":1, "a":2];
= print_var([a:1,a:2]);
> m["a"];
= Exception: ArrayBoundsError rules(1064)

=== a copied map keeps its key records, but a copied key text is another key
> k = "key";
= print_var(key);
> m = [:k:1];
= print_var([key:1]);
> n = m;
= print_var([key:1]);
> n[k];
= print_var(1);
> f = {{(mm, kk) mm[kk];}};
= COPYING CONTEXT --------------------
= print_var(<function>);
> f(m, k);
= Exception: ArrayBoundsError rules(1064)

=== the empty string literal is the same key as the integer 0 and as an unset value
> m = [:0:"zero"];
= print_var([0:zero]);
> m[""];
= print_var(zero);
> m[u];
= print_var(zero);
> [:"":3][0];
= print_var(3);

=== keys with equal payloads are one key, and the key stored first stays
> [:1:10, 1:20];
= print_var([1:20]);
> [:u:1, 0:2];
= print_var([(unset):2]);
> [:[]:1, "":2, 0:3];
= print_var([[ ]:3]);

=== a map indexed without an index yields unset; further index values are ignored
> m = [:1:2];
= print_var([1:2]);
> m[];
= print_var(UNSET);
> m[1, 99];
= print_var(2);

=== indexing a text, an aggregate or an integer yields unset after evaluating the indexes, however many
> s = "abc";
= print_var(abc);
> s[1];
= print_var(UNSET);
> {:x:1}[0];
= print_var(UNSET);
> 5[x = 2];
= print_var(UNSET);
> x;
= print_var(2);
> 5[];
= print_var(UNSET);
> s[0, 1];
= print_var(UNSET);
> {:x:1}[0, 1, y = 3];
= print_var(UNSET);
> y;
= print_var(3);

# read as an operand or assigned, indexing gives what it gives as a statement, empty containers too
=== indexing read as an operand or an assigned value
> a = [1, 2, 3]; b = a[0, 2]; b;
= print_var([1,2]);
> x = [7][0]; x;
= print_var(7);
> 1 + [5, 6][1];
= print_var(7);
> e = []; e[0];
= print_var(UNSET);
> y = 1 + e[0]; y;
= print_var(1);
> m = [:]; m[1];
= Exception: ArrayBoundsError rules(1064)
