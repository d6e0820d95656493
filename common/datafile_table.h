// Loading and freeing a program's data files from its table: the one load loop of both programs.
#pragma once
#include <allegro.h>
#include <cstddef>
#include "datafile_entries.h"

// The packfile password every data file is written and read with.
inline constexpr char datafile_password[] = "Oct1709";

// -1 when the loaded file has every entry the table (datafile_entries.h) names in it, of its
// kind and shape.
int datafile_meets(const DATAFILE *file, datafile_name name);

// Where a data file lies and the message shown when it cannot be loaded.
struct datafile_place {
    const char *path;
    const char *failure;
};
extern const datafile_place datafile_places[datafile_name_count];

// Loads the files in the given order under the password into their globals, each only once its
// record shows it intact and well formed (datafile_check.h), and keeps it only when its entries
// meet the table.
// The first that cannot be loaded is reported after switching to text mode, and `quit` (the
// program's shutdown, which does not return) ends the program.
void load_datafile_table(const datafile_name *order, std::size_t count, void (*quit)());

// Unloads each loaded file of the list in its order and empties its global.
void unload_datafile_list(const datafile_name *order, std::size_t count);
