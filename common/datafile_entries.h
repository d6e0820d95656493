// Every data-file entry the game or the editor reads, named once: its file, its place, its kind and shape; the globals the files load into, and the one accessor of their objects.
#pragma once
#include <allegro.h>
#include <cstddef>

// The data files of both programs. The game loads the first seven, the editor tiles, build
// tiles, backgrounds, system and its own editor data.
enum datafile_name {
    player_data, tile_data, build_tile_data, sound_data, background_data, system_data, portrait_data,
    editor_data, datafile_name_count
};

extern DATAFILE *d_player;
extern DATAFILE *d_tiles;
extern DATAFILE *d_build_tiles;
extern DATAFILE *d_sounds;
extern DATAFILE *d_backgrounds;
extern DATAFILE *d_system;
extern DATAFILE *d_portraits;
extern DATAFILE *d_data;

// The global a file loads into (which holds null while the file is not loaded).
DATAFILE **datafile_global(datafile_name file);

// What the code counts on beyond an entry's kind: a 32x32 tile, a row of whole 32x32 frames, a
// 640x480 picture; for a song, that Allegro's player can play it safely (midi_check.h).
enum entry_shape { any_shape, tile_of_32, strip_of_frames, full_screen, playable_song };

// A run of `count` entries of one kind from `first` on; `count` may be every_later_entry: all
// entries from `first` to the file's end, at least one (a file read by a number from elsewhere,
// such as a map's tile values).
const int every_later_entry = -1;
template <int kind_of_entry>
struct data_entry {
    static constexpr int kind = kind_of_entry;
    datafile_name file;
    int first;
    int count;
    entry_shape shape;

    // Entry i of the run; outside the run an entry no file holds, whose object is null.
    constexpr data_entry at(int i) const
    {
        const bool inside = i >= 0 && (count == every_later_entry || i < count);
        return {file, inside ? first + i : -1, 1, shape};
    }
    // Its index in its file.
    constexpr operator int() const { return first; }
};
using image_entry = data_entry<DAT_BITMAP>;
using font_entry = data_entry<DAT_FONT>;
using sample_entry = data_entry<DAT_SAMPLE>;
using song_entry = data_entry<DAT_MIDI>;

// The table: name, file, first entry, entries in the run, kind, shape.
#define SLUMBERIA_DATAFILE_ENTRIES(entry)                                                             \
    /* d_player: Pim, facing right (mirrored for left). */                                            \
    entry(pim_standing_shut_image, player_data, 0, 1, image_entry, any_shape)                         \
    entry(pim_ducking_image, player_data, 1, 1, image_entry, any_shape)                               \
    entry(pim_ducking_shut_image, player_data, 2, 1, image_entry, any_shape)                          \
    entry(pim_falling_image, player_data, 3, 1, image_entry, any_shape)                               \
    entry(pim_climbing_image, player_data, 4, 1, image_entry, any_shape)                              \
    entry(pim_standing_image, player_data, 5, 1, image_entry, any_shape)                              \
    entry(pim_teleport_frames, player_data, 6, 7, image_entry, any_shape)                             \
    entry(pim_looking_up_image, player_data, 13, 1, image_entry, any_shape)                           \
    entry(pim_looking_up_shut_image, player_data, 14, 1, image_entry, any_shape)                      \
    entry(pim_walking_frames, player_data, 15, 7, image_entry, any_shape)                             \
    /* d_tiles: the image of every plain tile value. */                                               \
    entry(tile_images, tile_data, 0, every_later_entry, image_entry, tile_of_32)                      \
    /* d_build_tiles: the special blocks, their animations, the exit and the teleports. */            \
    entry(crumbling_block_image, build_tile_data, 0, 1, image_entry, any_shape)                       \
    entry(crumbling_break_strip, build_tile_data, 1, 1, image_entry, strip_of_frames)                 \
    entry(down_block_image, build_tile_data, 2, 1, image_entry, any_shape)                            \
    entry(down_create_strip, build_tile_data, 3, 1, image_entry, strip_of_frames)                     \
    entry(down_destroy_strip, build_tile_data, 4, 1, image_entry, strip_of_frames)                    \
    entry(no_building_image, build_tile_data, 5, 1, image_entry, any_shape)                           \
    entry(standing_block_image, build_tile_data, 6, 1, image_entry, any_shape)                        \
    entry(standing_create_strip, build_tile_data, 7, 1, image_entry, strip_of_frames)                 \
    entry(standing_destroy_strip, build_tile_data, 8, 1, image_entry, strip_of_frames)                \
    entry(up_block_image, build_tile_data, 9, 1, image_entry, any_shape)                              \
    entry(up_create_strip, build_tile_data, 10, 1, image_entry, strip_of_frames)                      \
    entry(up_destroy_strip, build_tile_data, 11, 1, image_entry, strip_of_frames)                     \
    entry(exit_strip, build_tile_data, 12, 1, image_entry, strip_of_frames)                           \
    entry(no_down_block_image, build_tile_data, 13, 1, image_entry, any_shape)                        \
    entry(no_standing_block_image, build_tile_data, 14, 1, image_entry, any_shape)                    \
    entry(no_up_block_image, build_tile_data, 15, 1, image_entry, any_shape)                          \
    entry(teleport_strip, build_tile_data, 16, 1, image_entry, strip_of_frames)                       \
    entry(tunnel_h_image, build_tile_data, 17, 1, image_entry, any_shape)                             \
    entry(tunnel_v_image, build_tile_data, 18, 1, image_entry, any_shape)                             \
    /* d_sounds. */                                                                                   \
    entry(block_built_sound, sound_data, 0, 1, sample_entry, any_shape)                               \
    entry(block_destroyed_sound, sound_data, 1, 1, sample_entry, any_shape)                           \
    entry(refused_sound, sound_data, 2, 1, sample_entry, any_shape)                                   \
    entry(teleport_in_sound, sound_data, 3, 1, sample_entry, any_shape)                               \
    entry(teleport_out_sound, sound_data, 4, 1, sample_entry, any_shape)                              \
    entry(menu_select_sound, sound_data, 5, 1, sample_entry, any_shape)                               \
    entry(menu_move_sound, sound_data, 6, 1, sample_entry, any_shape)                                 \
    /* d_backgrounds: the background of every background number; 1 is also the menus' backdrop. */    \
    entry(background_images, background_data, 0, every_later_entry, image_entry, full_screen)         \
    entry(menu_backdrop, background_data, 1, 1, image_entry, full_screen)                             \
    /* d_system: fonts, screen pictures, the frame pieces of the boxes, the story song. */            \
    entry(menu_strip_image, system_data, 0, 1, image_entry, any_shape)                                \
    entry(box_button_image, system_data, 1, 1, image_entry, any_shape)                                \
    entry(box_button_lit_image, system_data, 2, 1, image_entry, any_shape)                            \
    entry(small_font, system_data, 3, 1, font_entry, any_shape)                                       \
    entry(menu_cursor_image, system_data, 4, 1, image_entry, any_shape)                               \
    entry(ending_picture, system_data, 5, 1, image_entry, any_shape)                                  \
    entry(volume_icon, system_data, 6, 1, image_entry, any_shape)                                     \
    entry(intermission_picture, system_data, 7, 1, image_entry, any_shape)                            \
    entry(list_font, system_data, 8, 1, font_entry, any_shape)                                        \
    entry(introduction_pictures, system_data, 9, 3, image_entry, any_shape)                           \
    entry(key_name_font, system_data, 12, 1, font_entry, any_shape)                                   \
    entry(keyconfig_labels, system_data, 13, 1, image_entry, any_shape)                               \
    entry(keyconfig_heading, system_data, 14, 1, image_entry, any_shape)                              \
    entry(title_font, system_data, 15, 1, font_entry, any_shape)                                      \
    entry(slot_frame_picture, system_data, 16, 1, image_entry, any_shape)                             \
    entry(logo_picture, system_data, 17, 1, image_entry, any_shape)                                   \
    entry(frame_bottom_left, system_data, 18, 1, image_entry, any_shape)                              \
    entry(frame_bottom_edge, system_data, 19, 1, image_entry, any_shape)                              \
    entry(frame_bottom_right, system_data, 20, 1, image_entry, any_shape)                             \
    entry(frame_left_edge, system_data, 21, 1, image_entry, any_shape)                                \
    entry(frame_right_edge, system_data, 22, 1, image_entry, any_shape)                               \
    entry(frame_top_edge, system_data, 23, 1, image_entry, any_shape)                                 \
    entry(frame_top_left, system_data, 24, 1, image_entry, any_shape)                                 \
    entry(frame_top_right, system_data, 25, 1, image_entry, any_shape)                                \
    entry(story_song, system_data, 26, 1, song_entry, playable_song)                                  \
    entry(scroll_arrow_image, system_data, 27, 1, image_entry, any_shape)                             \
    entry(message_box_image, system_data, 28, 1, image_entry, any_shape)                              \
    entry(message_frame_image, system_data, 29, 1, image_entry, any_shape)                            \
    entry(message_font, system_data, 30, 1, font_entry, any_shape)                                    \
    entry(full_screen_icon, system_data, 31, 1, image_entry, any_shape)                               \
    entry(options_labels, system_data, 32, 1, image_entry, any_shape)                                 \
    entry(windowed_icon, system_data, 33, 1, image_entry, any_shape)                                  \
    entry(options_heading, system_data, 34, 1, image_entry, any_shape)                                \
    entry(slot_row_image, system_data, 35, 1, image_entry, any_shape)                                 \
    entry(slot_row_lit_image, system_data, 36, 1, image_entry, any_shape)                             \
    entry(title_labels_no_game, system_data, 37, 1, image_entry, any_shape)                           \
    entry(title_labels_in_game, system_data, 38, 1, image_entry, any_shape)                           \
    entry(menu_corner_image, system_data, 39, 1, image_entry, any_shape)                              \
    entry(menu_top_left_image, system_data, 40, 1, image_entry, any_shape)                            \
    entry(tutorial_labels, system_data, 41, 1, image_entry, any_shape)                                \
    entry(tutorial_heading, system_data, 42, 1, image_entry, any_shape)                               \
    /* The banner's font for a name too wide for the title font: 29 of its widest glyphs fit. */      \
    entry(banner_small_font, system_data, 43, 1, font_entry, any_shape)                               \
    /* d_portraits: the portrait of every portrait number a message names. */                         \
    entry(portrait_images, portrait_data, 0, every_later_entry, image_entry, any_shape)               \
    /* d_data, the editor's own: its backdrop, the panel's buttons and the map's markers. */          \
    entry(editor_backdrop, editor_data, 0, 1, image_entry, any_shape)                                 \
    entry(delete_tool_image, editor_data, 1, 1, image_entry, any_shape)                               \
    entry(delete_tool_lit_image, editor_data, 2, 1, image_entry, any_shape)                           \
    entry(small_left_button, editor_data, 3, 1, image_entry, any_shape)                               \
    entry(small_left_lit_button, editor_data, 4, 1, image_entry, any_shape)                           \
    entry(left_button, editor_data, 5, 1, image_entry, any_shape)                                     \
    entry(left_lit_button, editor_data, 6, 1, image_entry, any_shape)                                 \
    entry(end_button, editor_data, 7, 1, image_entry, any_shape)                                      \
    entry(end_lit_button, editor_data, 8, 1, image_entry, any_shape)                                  \
    entry(layer_button, editor_data, 9, 1, image_entry, any_shape)                                    \
    entry(layer_lit_button, editor_data, 10, 1, image_entry, any_shape)                               \
    entry(level_set_button, editor_data, 11, 1, image_entry, any_shape)                               \
    entry(level_set_lit_button, editor_data, 12, 1, image_entry, any_shape)                           \
    entry(load_button, editor_data, 13, 1, image_entry, any_shape)                                    \
    entry(load_lit_button, editor_data, 14, 1, image_entry, any_shape)                                \
    entry(name_button, editor_data, 15, 1, image_entry, any_shape)                                    \
    entry(name_lit_button, editor_data, 16, 1, image_entry, any_shape)                                \
    entry(next_button, editor_data, 17, 1, image_entry, any_shape)                                    \
    entry(next_lit_button, editor_data, 18, 1, image_entry, any_shape)                                \
    entry(small_right_button, editor_data, 19, 1, image_entry, any_shape)                             \
    entry(small_right_lit_button, editor_data, 20, 1, image_entry, any_shape)                         \
    entry(right_button, editor_data, 21, 1, image_entry, any_shape)                                   \
    entry(right_lit_button, editor_data, 22, 1, image_entry, any_shape)                               \
    entry(save_button, editor_data, 23, 1, image_entry, any_shape)                                    \
    entry(save_lit_button, editor_data, 24, 1, image_entry, any_shape)                                \
    entry(start_marker, editor_data, 25, 1, image_entry, any_shape)                                   \
    entry(teleport_marker, editor_data, 26, 1, image_entry, any_shape)                                \
    entry(exit_marker, editor_data, 27, 1, image_entry, any_shape)

#define SLUMBERIA_NAME_ENTRY(name, file, first, count, type, shape) \
    inline constexpr type name{file, first, count, shape};
SLUMBERIA_DATAFILE_ENTRIES(SLUMBERIA_NAME_ENTRY)
#undef SLUMBERIA_NAME_ENTRY

// One row of the table as the load rules read it.
struct entry_rule {
    const char *name;
    datafile_name file;
    int first, count;
    int type; // DAT_BITMAP, DAT_FONT, DAT_SAMPLE, DAT_MIDI
    entry_shape shape;
};

#define SLUMBERIA_RULE_OF_ENTRY(name, file, first, count, type, shape) {#name, file, first, count, type::kind, shape},
inline constexpr entry_rule datafile_entry_table[] = {SLUMBERIA_DATAFILE_ENTRIES(SLUMBERIA_RULE_OF_ENTRY)};
#undef SLUMBERIA_RULE_OF_ENTRY

// The object of a named entry when its file is loaded and holds the entry with that kind;
// otherwise null. Values from files (a map's tile or background number, a message's portrait)
// reach an entry only through a run's at(), so they are never trusted as indices.
BITMAP *entry_bitmap(image_entry entry);
FONT *entry_font(font_entry entry);
SAMPLE *entry_sample(sample_entry entry);
MIDI *entry_song(song_entry entry);

// The image of a special block code (-2 build_up .. -11 tunnel_v) in d_build_tiles; for any other
// value an entry no file holds.
image_entry special_block_image(int code);

// The number of objects before a loaded data file's end marker (0 for none).
int datafile_count(const DATAFILE *file);
