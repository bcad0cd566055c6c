use strict;
use warnings;

my ($rows, $cols) = (2000, 2000);
my @g = map { [(undef) x $cols] } 1 .. $rows;
for my $i (0 .. $rows - 1) {
    for my $j (0 .. $cols - 1) {
        $g[$i][$j] = $i * $j % 10;
    }
}
my $t = 0;
for my $i (0 .. $rows - 1) {
    for my $j (0 .. $cols - 1) {
        $t += $g[$i][$j];
    }
}
print "$t\n";
