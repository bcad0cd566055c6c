$s = "";
for ($i = 0; $i < 200000; $i += 1) { $s .= "x"; }
print length($s), "\n";
