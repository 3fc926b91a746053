Class Account
  Private m_total
  Public Default Property Get Total()
    Total = m_total
  End Property
  Public Property Let Total(v)
    m_total = v
  End Property
  Private Sub Class_Initialize()
    m_total = 0
  End Sub
  Public Function Add(n)
    Me.Total = Me.Total + n : Set Add = Me
  End Function
End Class
Set a = New Account