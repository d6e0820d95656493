// The editor's data files: which it loads, and in which order.
#include "datafiles.h"
#include "game_quit.h"

int bg_dat_end = 0;

namespace {

// Freed in the order they were loaded.
const datafile_name load_order[] = {tile_data, build_tile_data, editor_data, background_data, system_data};

} // namespace

void load_datafiles()
{
    load_datafile_table(load_order, sizeof(load_order) / sizeof(load_order[0]), game_quit);
}

void unload_datafiles()
{
    unload_datafile_list(load_order, sizeof(load_order) / sizeof(load_order[0]));
}

void find_end_of_bg_dat()
{
    bg_dat_end = datafile_count(d_backgrounds) - 2;
}
