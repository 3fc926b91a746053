function Main() {
  var d = new ActiveXObject("Scripting.Dictionary");
  d.Add("a", 1);
  try { d.Add("a", 2); } catch (e) { return e.number; }
  return d.Count;
}