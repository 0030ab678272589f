// mapshell: the command interpreter that the browser hands its command lines to.
int main() { return 0; }
