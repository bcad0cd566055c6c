use strict;
use warnings;

sub label {
    my ($i, $n) = @_;
    return "<$i/$n>";
}

my $s = "";
my $n = 1300000;
for my $i (0 .. $n - 1) {
    $s .= label($i, $n);
}
print "$s\n";
