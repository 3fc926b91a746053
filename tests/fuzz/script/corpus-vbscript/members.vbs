x = a.b(1).c.d(2, 3)
a.b(1).c = 5
Set a.b = Nothing
x = f(1)(2)
x = [my var] + 1