# sigil adds no key to a map at run time, so its script starts from a literal map of all 997
# keys, each counting 0; here the counts start empty and grow, as Perl's users count.
use strict;
use warnings;

my %counts;
my $n = 8000000;
for my $i (0 .. $n - 1) {
    my $k = ($i * $i + 3 * $i) % 997 * 10007;
    $counts{$k}++;
}
my $t = 0;
while (my ($k, $c) = each %counts) {
    $t += $c * (int($k / 10007) + 1);
}
print "$t\n";
