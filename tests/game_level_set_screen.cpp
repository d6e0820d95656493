// The level-set screen driven tick by tick: its rows, the built-in row, choosing a set, escape, scrolling and drawing.
#include <gtest/gtest.h>
#include <allegro.h>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include "do_logic.h"
#include "game_level_set_screen_fixture.h"
#include "level_set_screen.h"
#include "menu_frame.h"
#include "show_map_name.h"

using namespace list_screen_test;

namespace {

// Fixture for the level-set screen tests. Each test starts from reset_screens, which gives a
// 640x480 screen size, the built-in set and cleared latches. Teardown releases keys, empties
// level_sets and copies the hardcopies back into the four current-set globals, so a test that
// chose a set leaves nothing behind for the next.
class level_set_screen_test : public ::testing::Test {
protected:
    void SetUp() override { reset_screens(); }
    void TearDown() override
    {
        // The key array is global, so a key left down by a failed assertion would still be down in
        // the next test.
        player_test::release_all_keys();
        level_sets.clear();
        // The hardcopies hold the built-in set's values, as
        // current_level_set.starts_as_the_built_in_set checks, so copying them back undoes any set
        // a test chose.
        std::strcpy(loader_directory, loader_directory_hardcopy);
        std::strcpy(first_level, first_level_hardcopy);
        std::strcpy(level_set_loader_file, level_set_loader_file_hardcopy);
        std::strcpy(level_set_name, level_set_name_hardcopy);
    }

    // n scratch sets of two maps each, listed as the scan would list them; set i is "Set <i+1>".
    void make_sets(int n)
    {
        // Each set gets its own scratch directory with a chain m1.map -> m2.map -> end and a
        // loader set.qlx naming m1.map. For "Set 2" the maps are named "Set 2 1" and "Set 2 2".
        for (int i = 0; i < n; i++) {
            // The scratch_set objects stay in sets so that their directories exist until sets is
            // cleared or the fixture goes. Clearing it deletes them from disk.
            sets.push_back(std::make_unique<scratch_set>("lset_screen"));
            scratch_set &set = *sets.back();
            const std::string name = "Set " + std::to_string(i + 1);
            set.chain(name, 2);
            set.loader("set.qlx", scratch_set::file_of(0), name);
            // The record holds what the scan would list for this directory: the folder with its
            // trailing slash, the first map and the bare loader file name.
            level_set_locs record;
            // snprintf with "%s" cuts the text to the field's size and always ends it with a zero,
            // so no name overruns the fixed arrays.
            std::snprintf(record.name, sizeof(record.name), "%s", name.c_str());
            std::snprintf(record.directory, sizeof(record.directory), "%s", set.dir.c_str());
            std::snprintf(record.first_level, sizeof(record.first_level), "%s", scratch_set::file_of(0).c_str());
            std::snprintf(record.loader_file, sizeof(record.loader_file), "set.qlx");
            level_sets.push_back(record);
        }
        // The screen starts only after level_sets is filled, so its rows are the n sets followed
        // by the built-in row.
        list = start_level_set_screen();
    }
    int press(int scancode) { return press_key(level_set_screen_tick, list, scancode); }
    // Enter is down for a single tick only. Unlike press there is no second tick, so the caller
    // sees the outcome of the very tick that chose.
    int enter()
    {
        key[KEY_ENTER] = 1;
        const int outcome = level_set_screen_tick(list);
        key[KEY_ENTER] = 0;
        return outcome;
    }

    std::vector<std::unique_ptr<scratch_set>> sets;
    // Screen state from start_level_set_screen. Every tick and draw takes it by reference, and
    // tests reopen the screen by assigning a new one.
    slot_list list;
};

TEST_F(level_set_screen_test, with_no_set_found_the_built_in_row_alone_changes_nothing)
{
    std::strcpy(level_set_name, "A Saved Set");
    // -1 serves as a marker here: the test checks that choosing leaves it as it was.
    game_in_progress = -1;
    list = start_level_set_screen();
    press(KEY_DOWN);
    press(KEY_UP);
    EXPECT_EQ(slot_selected(list), 0);
    draw_level_set_screen(list);
    keep_picture("level_set_empty");
    // The built-in row shows the hardcopy name, not the "A Saved Set" now held in level_set_name.
    EXPECT_TRUE(row_text_is(0, level_set_name_hardcopy));
    EXPECT_EQ(row_image_at(0), slot_row_lit_image);
    // Nothing stands at position 1, so only one row is drawn.
    EXPECT_EQ(row_image_at(1), -1);

    // Sounds are cleared here so that only the choosing tick's sound is compared.
    player_test::clear_sounds();
    EXPECT_EQ(enter(), slot_return_now);
    EXPECT_EQ(list.result, 0);
    EXPECT_STREQ(level_set_name, "A Saved Set");
    EXPECT_EQ(game_in_progress, -1);
    // After choosing, the Enter latch is -1 while Enter is still held.
    EXPECT_EQ(key_enter_pressed, -1);
    EXPECT_EQ(player_test::sounds_played(), std::vector<int>{menu_select_sound});
}

TEST_F(level_set_screen_test, choosing_a_found_set_makes_it_current_and_loads_its_first_map)
{
    make_sets(2);
    game_in_progress = -1;
    // A single down press moves from row 0 ("Set 1") to row 1 ("Set 2").
    press(KEY_DOWN);
    ASSERT_EQ(enter(), slot_return_now);
    EXPECT_EQ(list.result, 0);
    // The current-set globals take the chosen record's folder, first map, loader file and name.
    EXPECT_EQ(std::string(loader_directory), sets[1]->dir);
    EXPECT_STREQ(first_level, "m1.map");
    EXPECT_STREQ(level_set_loader_file, "set.qlx");
    EXPECT_STREQ(level_set_name, "Set 2");
    // the_map is read from the set's first map. Its name "Set 2 1" and next map "m2.map" are the
    // ones chain wrote.
    EXPECT_STREQ(the_map.name, "Set 2 1");
    EXPECT_STREQ(the_map.next_map, "m2.map");
    EXPECT_EQ(the_player.teleport_in, -1);
    EXPECT_EQ(map_name_in_progress, -1);
    EXPECT_EQ(game_in_progress, 0);
}

// After a found set was chosen, choosing the built-in row puts back the built-in folder, loader
// file and name, but loads no map.
TEST_F(level_set_screen_test, built_in_row_after_a_found_set_restores_the_built_in_set_without_a_map)
{
    make_sets(1);
    ASSERT_EQ(enter(), slot_return_now);
    ASSERT_STREQ(level_set_name, "Set 1");
    // The loaded map's name is kept so the test can show that the built-in choice leaves the_map
    // alone.
    const std::string loaded = the_map.name;

    list = start_level_set_screen();
    // The earlier choice left the Enter latch at -1. As the enter_that_opened test shows, that
    // would stop the next Enter from choosing.
    key_enter_pressed = 0;
    game_in_progress = -1;
    press(KEY_DOWN);
    press(KEY_DOWN); // the built-in row is the last: this one does nothing
    EXPECT_EQ(slot_selected(list), 1);
    ASSERT_EQ(enter(), slot_return_now);
    EXPECT_STREQ(loader_directory, loader_directory_hardcopy);
    EXPECT_STREQ(level_set_loader_file, level_set_loader_file_hardcopy);
    EXPECT_STREQ(level_set_name, level_set_name_hardcopy);
    // The first map's name stays; a new game puts it back because the directory is the built-in one.
    EXPECT_STREQ(first_level, "m1.map");
    EXPECT_EQ(the_map.name, loaded);
    EXPECT_EQ(game_in_progress, 0);
}

TEST_F(level_set_screen_test, escape_leaves_at_once_without_a_latch_and_changes_nothing)
{
    make_sets(6);
    game_in_progress = -1;
    for (int i = 0; i < 4; i++)
        press(KEY_DOWN);
    // -1 means a slide is still running, since finish_slide ticks for as long as
    // slot_slide_running is non-zero. Escape is therefore shown to act in the middle of a slide.
    ASSERT_EQ(slot_slide_running(), -1);
    // Escape already held by another screen still acts here.
    key_esc_down = -1;
    key[KEY_ESC] = 1;
    // The screen returns on the same tick that sees escape.
    EXPECT_EQ(level_set_screen_tick(list), slot_return_now);
    EXPECT_EQ(list.result, 0);
    EXPECT_STREQ(loader_directory, loader_directory_hardcopy);
    EXPECT_STREQ(level_set_name, level_set_name_hardcopy);
    EXPECT_EQ(game_in_progress, -1);
}

TEST_F(level_set_screen_test, enter_that_opened_the_screen_and_the_action_key_do_not_choose)
{
    make_sets(1);
    // The latch stands for an Enter still held from the screen that opened this one.
    key_enter_pressed = -1;
    key[KEY_ENTER] = 1;
    EXPECT_EQ(level_set_screen_tick(list), slot_go_on);
    key[KEY_ENTER] = 0;
    // Enter is up on this tick and only the action key is down. The latch clears to 0, yet nothing
    // is chosen.
    key[the_player.key_action] = 1;
    EXPECT_EQ(level_set_screen_tick(list), slot_go_on);
    EXPECT_EQ(key_enter_pressed, 0);
    EXPECT_STREQ(level_set_name, level_set_name_hardcopy);
}

TEST_F(level_set_screen_test, long_list_slides_and_shows_the_built_in_row_only_at_its_end)
{
    // The window shows four positions, so with six rows the last two start out of view.
    make_sets(5); // six rows
    slot_update_arrows(list);
    draw_level_set_screen(list);
    for (int p = 0; p < 4; p++)
        EXPECT_TRUE(row_text_is(p, (std::to_string(p + 1) + ": Set " + std::to_string(p + 1)).c_str())) << p;
    // -1 means the down arrow is active, because rows lie below the window.
    EXPECT_EQ(slot_arrows.down_active_state(), -1);

    for (int i = 0; i < 5; i++) {
        press(KEY_DOWN);
        // Ticks run until the slide ends, so that the next down press is taken.
        finish_slide(level_set_screen_tick, list);
    }
    // Worked example: six rows in a four-row window, with the cursor on the last row (5) at
    // position 3, gives first_row = 5 - 3 = 2.
    EXPECT_EQ(list.first_row, 2);
    EXPECT_EQ(slot_selected(list), 5);
    EXPECT_EQ(slot_arrows.down_active_state(), 0);
    EXPECT_EQ(slot_arrows.up_active_state(), -1);
    draw_level_set_screen(list);
    keep_picture("level_set_scrolled");
    EXPECT_TRUE(row_text_is(2, "5: Set 5"));
    // The built-in row carries no number, only the built-in name.
    EXPECT_TRUE(row_text_is(3, level_set_name_hardcopy));
    EXPECT_EQ(row_image_at(3), slot_row_lit_image);
    EXPECT_EQ(row_image_at(2), slot_row_image);

    // One row up from the built-in row is row 4, which is "Set 5".
    press(KEY_UP);
    ASSERT_EQ(enter(), slot_return_now);
    EXPECT_STREQ(level_set_name, "Set 5");
}

// A found set whose first map cannot be played, as the scan may list it: its first map missing (a
// set half copied), its first map's name empty (the path names the set's folder), a path longer
// than the game holds, a folder too long for the current set's globals.
struct unplayable_set {
    // Case label for SCOPED_TRACE.
    const char *what;
    std::string directory_tail; // added to the scratch set's folder
    // First map name written into the spoiled record.
    std::string first;
};

// Only record 0 is spoiled in each case. Choosing it opens a notice (box_open -1), plays the
// select sound and leaves the current set, map and player as they were. A fresh Enter closes the
// notice, and Set 2 can still be chosen.
TEST_F(level_set_screen_test, a_set_whose_first_map_cannot_be_read_is_refused_with_the_game_kept)
{
    // Worked lengths: 240 'n' plus ".map" makes 244 characters before the folder is added. The
    // folder case adds 251 characters ahead of m1.map.
    const unplayable_set cases[] = {
        {"first map missing", "", "gone.map"},
        {"first map's name empty", "", ""},
        {"path too long", "", std::string(240, 'n') + ".map"},
        {"folder too long", std::string(250, 'd') + "/", "m1.map"},
    };
    for (const unplayable_set &c : cases) {
        SCOPED_TRACE(c.what);
        // Both lists are cleared so that each case starts from two fresh sets. Clearing sets also
        // deletes the previous case's directories.
        sets.clear();
        level_sets.clear();
        make_sets(2);
        // Only the record is changed; the files on disk stay as make_sets wrote them.
        std::snprintf(level_sets[0].directory, sizeof(level_sets[0].directory), "%s",
                      (sets[0]->dir + c.directory_tail).c_str());
        std::snprintf(level_sets[0].first_level, sizeof(level_sets[0].first_level), "%s", c.first.c_str());
        // A game in progress in the built-in set, Pim somewhere on its map.
        std::strcpy(the_map.name, "Played Map");
        std::strcpy(the_map.file_name, "level5.map");
        the_player.x = 200;
        the_player.y = 96;
        the_player.teleport_in = 0;
        map_name_in_progress = 0;
        game_in_progress = -1;
        key_enter_pressed = 0;
        player_test::clear_sounds();

        // The screen stays open (slot_go_on) with the notice showing instead of returning.
        EXPECT_EQ(enter(), slot_go_on);
        EXPECT_EQ(list.box_open, -1);
        EXPECT_EQ(player_test::sounds_played(), std::vector<int>{menu_select_sound});
        EXPECT_STREQ(loader_directory, loader_directory_hardcopy);
        EXPECT_STREQ(first_level, first_level_hardcopy);
        EXPECT_STREQ(level_set_loader_file, level_set_loader_file_hardcopy);
        EXPECT_STREQ(level_set_name, level_set_name_hardcopy);
        EXPECT_STREQ(the_map.name, "Played Map");
        EXPECT_STREQ(the_map.file_name, "level5.map");
        EXPECT_EQ(the_player.x, 200);
        EXPECT_EQ(the_player.y, 96);
        EXPECT_EQ(the_player.teleport_in, 0);
        EXPECT_EQ(map_name_in_progress, 0);
        EXPECT_EQ(game_in_progress, -1);

        // The notice stands over the list, whose rows show round it.
        draw_level_set_screen(list);
        keep_picture("level_set_broken");
        // The box colour is sampled 160 left of and 20 above the centre of the 640x480 buffer, at
        // (160, 220).
        const int box_colour = makecol(141, 147, 197);
        EXPECT_EQ(getpixel(buffer, 640 / 2 - 160, 480 / 2 - 20), box_colour);
        FONT *f = row_font();
        // The title is centred across the screen with its top at 480/2 - 50 + 5 = 195.
        EXPECT_TRUE(text_drawn_at(buffer, "Set Does Not Exist",
                                  640 / 2 - text_length(f, "Set Does Not Exist") / 2, 480 / 2 - 50 + 5));
        EXPECT_TRUE(row_text_is(0, "1: Set 1"));
        EXPECT_TRUE(row_text_is(2, level_set_name_hardcopy));

        // While it shows, the cursor keys do nothing; the press that chose the set does not take
        // it away, a new Enter does, and the list is back with the cursor where it was.
        key[KEY_ENTER] = 1;
        // Enter is still held from the choice, so the notice stays.
        EXPECT_EQ(level_set_screen_tick(list), slot_go_on);
        EXPECT_EQ(list.box_open, -1);
        key[KEY_ENTER] = 0;
        press(KEY_DOWN);
        EXPECT_EQ(slot_selected(list), 0);
        EXPECT_EQ(list.box_open, -1);
        // A new Enter closes the notice (box_open 0), and the cursor is still on row 0.
        EXPECT_EQ(enter(), slot_go_on);
        EXPECT_EQ(list.box_open, 0);
        EXPECT_EQ(slot_selected(list), 0);
        EXPECT_STREQ(level_set_name, level_set_name_hardcopy);
        EXPECT_EQ(game_in_progress, -1);

        // The intact set below it is still taken.
        key[KEY_ENTER] = 0;
        level_set_screen_tick(list);
        press(KEY_DOWN);
        ASSERT_EQ(enter(), slot_return_now);
        EXPECT_STREQ(level_set_name, "Set 2");
        EXPECT_STREQ(the_map.name, "Set 2 1");
        EXPECT_EQ(game_in_progress, 0);

        // TearDown runs only once, after the loop, so the globals are put back by hand for each
        // case.
        std::strcpy(loader_directory, loader_directory_hardcopy);
        std::strcpy(first_level, first_level_hardcopy);
        std::strcpy(level_set_loader_file, level_set_loader_file_hardcopy);
        std::strcpy(level_set_name, level_set_name_hardcopy);
    }
}

// Escape is taken while the notice shows. The screen returns at once with result 0 and the
// built-in set kept.
TEST_F(level_set_screen_test, escape_leaves_from_the_broken_set_notice_changing_nothing)
{
    make_sets(1);
    // chain wrote only m1.map and m2.map, so gone.map does not exist in the set's folder.
    std::snprintf(level_sets[0].first_level, sizeof(level_sets[0].first_level), "gone.map");
    game_in_progress = -1;
    ASSERT_EQ(enter(), slot_go_on);
    ASSERT_EQ(list.box_open, -1);
    key[KEY_ESC] = 1;
    EXPECT_EQ(level_set_screen_tick(list), slot_return_now);
    EXPECT_EQ(list.result, 0);
    EXPECT_STREQ(level_set_name, level_set_name_hardcopy);
    EXPECT_STREQ(loader_directory, loader_directory_hardcopy);
    EXPECT_EQ(game_in_progress, -1);
}

// The two records differ only in loader file. Both get numbered rows, and choosing the second
// gives its loader file, showing that the chosen record itself is used.
TEST_F(level_set_screen_test, one_set_listed_twice_shows_twice_with_its_numbers)
{
    make_sets(1);
    level_sets.push_back(level_sets[0]);
    std::snprintf(level_sets[1].loader_file, sizeof(level_sets[1].loader_file), "again.qlx");
    list = start_level_set_screen();
    draw_level_set_screen(list);
    keep_picture("level_set_twice");
    EXPECT_TRUE(row_text_is(0, "1: Set 1"));
    EXPECT_TRUE(row_text_is(1, "2: Set 1"));
    EXPECT_TRUE(row_text_is(2, level_set_name_hardcopy));
    // Position 3 is empty, so exactly three rows are drawn.
    EXPECT_EQ(row_image_at(3), -1);
    press(KEY_DOWN);
    ASSERT_EQ(enter(), slot_return_now);
    EXPECT_STREQ(level_set_loader_file, "again.qlx");
}

} // namespace
