If a Then b = 1 Else b = 2
If a Then b = 1: c = 2 Else d = 3
If a Then
ElseIf b Then
Else
End If