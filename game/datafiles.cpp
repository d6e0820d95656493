// The game's data files: which it loads, and in which order.
#include "datafiles.h"
#include "game_quit.h"

namespace {

const datafile_name load_order[] = {
    player_data, tile_data, build_tile_data, sound_data, background_data, system_data, portrait_data,
};

// Unload order differs from load order: tiles go first.
const datafile_name unload_order[] = {
    tile_data, player_data, build_tile_data, sound_data, background_data, system_data, portrait_data,
};

} // namespace

void load_datafiles()
{
    load_datafile_table(load_order, sizeof(load_order) / sizeof(load_order[0]), game_quit);
}

void unload_datafiles()
{
    unload_datafile_list(unload_order, sizeof(unload_order) / sizeof(unload_order[0]));
}
