Stop
Execute "x = 1"
x = Eval("1")
x = -y ^ 2 Imp Not z Eqv w