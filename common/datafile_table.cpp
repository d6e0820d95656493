// Loading and freeing a program's data files from its table: the one load loop of both programs.
#include "datafile_table.h"
#include "datafile_check.h"
#include "midi_check.h"
#include "text_mode_message.h"

namespace {

bool entry_meets(const DATAFILE &entry, const entry_rule &rule)
{
    // An entry fails when it holds no data or is of another type than the rule asks for.
    if (entry.type != rule.type || !entry.dat)
        return false;
    // A song is checked as a MIDI before the bitmap cast below, which would otherwise misread it.
    if (rule.shape == playable_song)
        return midi_song_playable(static_cast<const MIDI *>(entry.dat));
    const BITMAP *image = static_cast<const BITMAP *>(entry.dat);
    switch (rule.shape) {
    case tile_of_32: return image->w == 32 && image->h == 32;
    // The width must be a positive multiple of 32: 96 passes, 80 fails.
    case strip_of_frames: return image->w >= 32 && image->w % 32 == 0 && image->h >= 1;
    case full_screen: return image->w == 640 && image->h == 480;
    case playable_song:
    case any_shape: break;
    }
    return true;
}

} // namespace

// Indexed by datafile_name, so these rows must stay in that enum's order.
const datafile_place datafile_places[datafile_name_count] = {
    {"data/d_player.dat", "Failed to load player data."},
    {"data/d_tiles.dat", "Failed to load tile data."},
    {"data/d_build_tiles.dat", "Failed to load build tile data."},
    {"data/d_sounds.dat", "Failed to load sound data."},
    {"data/d_backgrounds.dat", "Failed to load background data."},
    {"data/d_system.dat", "Failed to load system data."},
    {"data/d_portraits.dat", "Failed to load portrait data."},
    {"data/d_data.dat", "Failed to load data data."},
};

int datafile_meets(const DATAFILE *file, datafile_name name)
{
    const int count = datafile_count(file);
    for (const entry_rule &rule : datafile_entry_table) {
        if (rule.file != name)
            continue;
        // With every_later_entry the range runs to the file's last entry. Otherwise, first 3 and
        // count 2 give last 4.
        const int last = rule.count == every_later_entry ? count - 1 : rule.first + rule.count - 1;
        // Testing first as well catches every_later_entry with first past the end, where last
        // falls below first.
        if (rule.first >= count || last >= count)
            return 0;
        for (int e = rule.first; e <= last; e++)
            if (!entry_meets(file[e], rule))
                return 0;
    }
    // -1 means the file passes. A file with no rules in the table passes too.
    return -1;
}

void load_datafile_table(const datafile_name *order, std::size_t count, void (*quit)())
{
    packfile_password(datafile_password);
    for (std::size_t i = 0; i < count; i++) {
        DATAFILE **target = datafile_global(order[i]);
        *target = load_intact_datafile(datafile_places[order[i]].path);
        // A file whose entries fail the table is freed and then handled like one that failed to
        // load.
        if (*target && !datafile_meets(*target, order[i])) {
            unload_datafile(*target);
            *target = nullptr;
        }
        if (!*target) {
            // The password is cleared before quit, because quit never returns here.
            packfile_password(nullptr);
            show_in_text_mode("%s", datafile_places[order[i]].failure);
            quit();
            return;
        }
    }
    packfile_password(nullptr);
}

void unload_datafile_list(const datafile_name *order, std::size_t count)
{
    for (std::size_t i = 0; i < count; i++) {
        DATAFILE **target = datafile_global(order[i]);
        // Null globals are skipped, so a partly loaded list can be freed. Nulling the global makes
        // a second call harmless.
        if (*target) {
            unload_datafile(*target);
            *target = nullptr;
        }
    }
}
