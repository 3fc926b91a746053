x = "a" & vbCrLf & _
"b"