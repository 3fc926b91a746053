Option Explicit
Dim a, b(3), c()
Const K = -5, T = "x"
ReDim c(2, 2)
ReDim Preserve c(2, 3)
Erase b