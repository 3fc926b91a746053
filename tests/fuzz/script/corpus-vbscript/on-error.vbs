On Error Resume Next
Err.Raise vbObjectError + 1, "me", "desc"
On Error GoTo 0