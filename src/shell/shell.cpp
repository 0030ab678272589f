// The command interpreter.
