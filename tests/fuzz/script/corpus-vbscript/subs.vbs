Sub S(ByVal a, ByRef b)
b = a
End Sub
Call S(1, x)
S 1, x
S (1), x