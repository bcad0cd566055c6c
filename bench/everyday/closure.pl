use strict;
use warnings;

sub make_bump {
    my ($step) = @_;
    return sub { return ($_[0] + $step) % 1000003; };
}

my $bump = make_bump(7);
my $s = 0;
my $n = 11000000;
for my $i (0 .. $n - 1) {
    $s = $bump->($s);
}
print "$s\n";
