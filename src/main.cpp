// mapbrowser: wires the Linux side into the console and the system, then runs the browser.
int main() { return 0; }
