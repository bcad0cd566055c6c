use strict;
use warnings;

my $n = 3000000;
my @composite = (0) x $n;
for my $i (2 .. int(sqrt($n))) {
    next if $composite[$i];
    for (my $j = $i * $i; $j < $n; $j += $i) {
        $composite[$j] = 1;
    }
}
my $count = 0;
for my $i (2 .. $n - 1) {
    $count++ unless $composite[$i];
}
print "$count\n";
