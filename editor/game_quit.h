// The editor's shutdown: frees what start-up made, keeps the screen mode, ends with status 1.
#pragma once
// game_quit, declared where common/ sees it too; this program's is in game_quit.cpp.
#include "shutdown.h"

// Writes GAME_SCREEN_MODE into the editor settings file, whole or not at all; a file that cannot be
// written is skipped (the old one stays as it was). -1 when written, else 0.
int write_editor_settings();

