var calls = 0;
function Main(v) { calls++; return v + 1; }