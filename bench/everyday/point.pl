use strict;
use warnings;

my %p = (x => 0, y => 0);
my $n = 8000000;
for my $i (0 .. $n - 1) {
    $p{x} += 1;
    $p{y} += $p{x} % 7;
}
print $p{x} + $p{y}, "\n";
