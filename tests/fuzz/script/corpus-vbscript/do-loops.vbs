Do Until x > 3
x = x + 1
If x = 2 Then Exit Do
Loop
Do
Loop While False
While False
Wend