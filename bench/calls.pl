use strict;
use warnings;

sub f {
    my ($x) = @_;
    return $x + 1;
}

my $s = 0;
for my $i (0 .. 8000000 - 1) {
    $s = f($s);
}
print "$s\n";
