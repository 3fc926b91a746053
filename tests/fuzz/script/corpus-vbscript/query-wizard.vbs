Function Main()
	'Get Result From Database
	Main=GetResult
End Function


'Database Result
Function GetResult()
Dim Cnn 
Dim Rs 
Dim Sql

	'Query
	Sql="SELECT Count(*) FROM Jobs"
	'Connection to Database
	Set Cnn = CreateObject("ADODB.Connection")
	'Set Connection String
	Cnn.ConnectionString="Provider=SQLite;Data Source=jobs.db"
	'Cursor Location: SERVER
	Cnn.CursorLocation=2
	'Open Connection
	Cnn.Open
	'Execute Query
	Set Rs = Cnn.Execute(Sql)
	if  Not Rs Is Nothing Then
		If Not Rs.EOF Then
			GetResult = Rs.Fields(0).Value
		End If
	End If
	'Destroy Objects
	Set Rs=Nothing
	Set Cnn = Nothing
End Function