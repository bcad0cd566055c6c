# Requests the machine cannot satisfy fail with "Out of memory" on the report line, before any
# of it is built; the line's earlier effects stay and the next line runs.

=== a subrange of four billion places, also a reversed one of a short array
> a = 5; a = [][0, 4000000000];
= Exception: Out of memory
> a;
= print_var(5);
> b = [1, 2, 3][4000000000, 0]; 1;
= Exception: Out of memory
> 2;
= print_var(2);
