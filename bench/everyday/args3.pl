use strict;
use warnings;

sub mix {
    my ($x, $y, $z) = @_;
    return ($x + $y * $z) % 1000003;
}

my $s = 0;
my $n = 8000000;
for my $i (0 .. $n - 1) {
    $s = mix($s, $i, 7);
}
print "$s\n";
