function Main(p) {
  switch (typeof p) { case "number": return p > 10 || p == 0; default: return /x+/.test(String(p)); }
}