Function Main(pSsrValue)
	Main=True
End Function