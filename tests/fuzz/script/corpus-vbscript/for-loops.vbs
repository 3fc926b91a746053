For i = 10 To 1 Step -2 : Next
For Each v In Array(1, 2)
Exit For
Next