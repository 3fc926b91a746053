With CreateObject("Scripting.Dictionary")
.Add "k", 1
x = .Item("k")
End With