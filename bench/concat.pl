use strict;
use warnings;

my $s = "";
for my $i (0 .. 15000000 - 1) {
    $s .= "x";
}
print length($s), "\n";
