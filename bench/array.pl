use strict;
use warnings;

my @a;
for my $i (0 .. 5000000 - 1) {
    $a[$i] = $i;
}
my $t = 0;
for my $i (0 .. 5000000 - 1) {
    $t += $a[$i];
}
print "$t\n";
