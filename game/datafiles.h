// The seven data files of the game, whose entries are named in datafile_entries.h.
#pragma once
#include <allegro.h>
#include "datafile_table.h"

// Loads all seven files in order; a file that fails ends the game with its message.
void load_datafiles();
void unload_datafiles();
