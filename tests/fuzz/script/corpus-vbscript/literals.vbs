x = 1 _
  + 2 ' comment
Rem another
y = "He said ""hi"""
z = #1/2/2003# : w = &HFF& + &O7 + 1.5E3