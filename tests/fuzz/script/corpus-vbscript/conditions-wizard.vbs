Function Main(pSsrValue)
IF cdbl(pSsrValue) > 10 Or cdbl(pSsrValue) = 0 THEN
		Main=TRUE
ELSE
		Main=FALSE
END IF
End Function