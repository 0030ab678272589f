// Test support library.
#include "support/scripted_keyboard.h"
