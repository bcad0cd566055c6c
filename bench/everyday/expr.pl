use strict;
use warnings;

my $s = 0;
my $n = 10000000;
for my $i (0 .. $n - 1) {
    $s = ($s + $i * 3 - $i % 7 * 2 + $i % 11 * ($i % 13)) % 1000003;
}
print "$s\n";
