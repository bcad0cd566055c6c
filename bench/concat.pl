$s = "";
for ($i = 0; $i < 15000000; $i += 1) { $s .= "x"; }
print length($s), "\n";
