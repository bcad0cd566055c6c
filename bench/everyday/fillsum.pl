use strict;
use warnings;

my $n = 5000000;
my @a = (undef) x $n;
for my $i (0 .. $n - 1) {
    $a[$i] = $i * 2;
}
my $t = 0;
for my $i (0 .. $n - 1) {
    $t += $a[$i];
}
print "$t\n";
