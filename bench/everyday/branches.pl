use strict;
use warnings;

my ($w, $x, $y, $z) = (0, 0, 0, 0);
my $n = 8000000;
for my $i (0 .. $n - 1) {
    my $r = $i % 4;
    if ($r == 0) {
        $w += 1;
    } elsif ($r == 1) {
        $x += 2;
    } elsif ($r == 2) {
        $y += 3;
    } else {
        $z += $i % 5;
    }
}
print $w + $x + $y + $z, "\n";
