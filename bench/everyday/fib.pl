# Recursion by the function's name, as Perl's users write it: a sigil function sees no
# globals, so sigil's script passes the function to itself.
use strict;
use warnings;

sub fib {
    my ($n) = @_;
    return $n < 2 ? $n : fib($n - 1) + fib($n - 2);
}

print fib(31), "\n";
