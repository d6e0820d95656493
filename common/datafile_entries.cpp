// The data files' globals and the one accessor of their named entries.
#include "datafile_entries.h"
#include "map_format.h"

DATAFILE *d_player = nullptr;
DATAFILE *d_tiles = nullptr;
DATAFILE *d_build_tiles = nullptr;
DATAFILE *d_sounds = nullptr;
DATAFILE *d_backgrounds = nullptr;
DATAFILE *d_system = nullptr;
DATAFILE *d_portraits = nullptr;
DATAFILE *d_data = nullptr;

namespace {

// Indexed by datafile_name, so this order must match the enum's.
DATAFILE **const datafile_globals[datafile_name_count] = {
    &d_player, &d_tiles, &d_build_tiles, &d_sounds, &d_backgrounds, &d_system, &d_portraits, &d_data,
};

// The image of each special code, from build_up (-2) down to tunnel_v (-11).
const image_entry special_block_images[] = {
    up_block_image,   standing_block_image,    down_block_image,  no_building_image,
    no_standing_block_image, no_down_block_image, no_up_block_image, crumbling_block_image,
    tunnel_h_image,   tunnel_v_image,
};

template <int kind>
void *entry_object(data_entry<kind> entry)
{
    // The result is null when the file is not loaded, when the index is negative (as at() gives
    // outside a run) or past the end marker, or when the object is of another kind. datafile_count
    // walks the file again on every call.
    const DATAFILE *file = *datafile_global(entry.file);
    if (!file || entry.first < 0 || entry.first >= datafile_count(file) || file[entry.first].type != kind)
        return nullptr;
    return file[entry.first].dat;
}

} // namespace

DATAFILE **datafile_global(datafile_name file)
{
    // There is no range check, so file must be a real datafile_name below datafile_name_count.
    return datafile_globals[file];
}

BITMAP *entry_bitmap(image_entry entry)
{
    return static_cast<BITMAP *>(entry_object(entry));
}

FONT *entry_font(font_entry entry)
{
    return static_cast<FONT *>(entry_object(entry));
}

SAMPLE *entry_sample(sample_entry entry)
{
    return static_cast<SAMPLE *>(entry_object(entry));
}

MIDI *entry_song(song_entry entry)
{
    return static_cast<MIDI *>(entry_object(entry));
}

image_entry special_block_image(int code)
{
    // A code outside -2..-11 maps to index -1, whose object is always null.
    if (code > build_up || code < tunnel_v)
        return crumbling_block_image.at(-1);
    // build_up - code maps -2 to index 0 (up_block_image) and -11 to index 9 (tunnel_v_image).
    return special_block_images[build_up - code];
}

int datafile_count(const DATAFILE *file)
{
    int count = 0;
    // A null file counts as 0.
    if (file)
        while (file[count].type != DAT_END)
            count++;
    return count;
}
