Function Main()
	Main=True
End Function