use strict;
use warnings;

my $s = "";
for my $i (0 .. 25000000 - 1) {
    $s .= "x";
}
print length($s), "\n";
