// The shutdown that common/ ends a program through, and that each program defines for itself.
#pragma once

// Frees what the program made and ends the process with status 1. Never returns. Defined once in
// each program (game/game_quit.cpp, editor/game_quit.cpp): the code in common/ that ends a program
// (quit_with_message) calls the one of the program it is linked into.
[[noreturn]] void game_quit();
