sub f { return $_[0] + 1; }
$s = 0;
for ($i = 0; $i < 8000000; $i += 1) { $s = f($s); }
print "$s\n";
