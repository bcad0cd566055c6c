use strict;
use warnings;

my $s = 0;
for my $i (0 .. 50000000 - 1) {
    $s += $i;
}
print "$s\n";
