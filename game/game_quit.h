// Shutdown: frees everything and ends the process.
#pragma once
// game_quit, declared where common/ sees it too; this program's is in game_quit.cpp.
#include "shutdown.h"
