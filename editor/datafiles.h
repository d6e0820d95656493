// The five data files the editor draws from, whose entries are named in datafile_entries.h.
#pragma once
#include <allegro.h>
#include "datafile_table.h"

// Highest background number the panel offers: objects in the background file minus 2.
extern int bg_dat_end;

// Loads the five files in order; one that fails ends the editor with its message.
void load_datafiles();
void unload_datafiles();

// Sets bg_dat_end from the loaded background file.
void find_end_of_bg_dat();
