use strict;
use warnings;

my ($w, $x, $y, $z) = (0, 0, 0, 0);
my $n = 8000000;
for my $i (0 .. $n - 1) {
    $w = ($w + $i) % 1000;
    $x = ($x + $w) % 1001;
    $y = ($y + $x * 3) % 1002;
    $z += $y;
}
print "$z\n";
