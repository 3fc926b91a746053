Public Function F(a)
F = a
End Function
Private Sub G
End Sub
Public x, y
Private Const Z = 1