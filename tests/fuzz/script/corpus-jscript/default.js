function Main() {
	return true;
}