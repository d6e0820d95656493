// Options screen driven tick by tick: settings file, volume steps, the screen-mode toggle's attempts, the screens it opens, drawing.
#include <gtest/gtest.h>
#include <allegro.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>
#include "datafiles.h"
#include "do_drawing.h"
#include "game_fixtures.h"
#include "game_player_fixture.h"
#include "graphics_mode.h"
#include "headless.h"
#include "initialization.h"
#include "keyconfig_screen.h"
#include "level_set_screen.h"
#include "map.h"
#include "menu_frame.h"
#include "options_screen.h"
#include "player.h"
#include "save_load_screen.h"
#include "timer.h"
#include "title_screen.h"
#include "drawn_at.h"

namespace {

using player_test::clear_sounds;
using player_test::install_sound_recorder;
using player_test::sounds_played;

// The volume each sample was started with, beside player_test's record of which sample it was.
std::vector<int> &sample_volumes()
{
    // A function-local store, built on first use; SetUp clears it for each test.
    static std::vector<int> volumes;
    return volumes;
}

// Hooked into the digital driver's set_volume, so it sees each volume the driver is asked to set,
// in call order; the voice number is ignored.
void record_volume(int, int volume)
{
    sample_volumes().push_back(volume);
}

// Every call the toggle makes, as text, and the answers set_mode gives in turn (text mode
// always works).
std::vector<std::string> mode_calls;
// The answers are used in order, by the calls that are not text mode only.
std::vector<int> mode_answers;
// The index of the next answer; SetUp and each toggle case set it back to 0.
std::size_t next_answer = 0;

// Turns a card constant into the words used in the expected call lists; any card not listed reads
// "other".
const char *card_name(int card)
{
    switch (card) {
    case GFX_TEXT: return "text";
    case GFX_AUTODETECT: return "autodetect";
    case GFX_AUTODETECT_FULLSCREEN: return "full screen";
    case GFX_AUTODETECT_WINDOWED: return "windowed";
    default: return "other";
    }
}

void fake_depth(int depth)
{
    mode_calls.push_back("depth " + std::to_string(depth));
}

// Records the call as "card WxH VWxVH". Text mode always succeeds without using an answer; any
// other card takes the next answer, or -1 once the answers run out, which is how the death test
// makes every mode but text fail.
int fake_mode(int card, int w, int h, int v_w, int v_h)
{
    mode_calls.push_back(std::string(card_name(card)) + " " + std::to_string(w) + "x" + std::to_string(h) +
                         " " + std::to_string(v_w) + "x" + std::to_string(v_h));
    if (card == GFX_TEXT)
        return 0;
    return next_answer < mode_answers.size() ? mode_answers[next_answer++] : -1;
}

// The message is also printed to standard error, where the death test matches its text.
void fake_report(const char *text)
{
    mode_calls.push_back(std::string("message ") + text);
    std::fprintf(stderr, "message: %s\n", text);
}

int keyconfig_calls = 0;
int level_set_calls = 0;
int erase_calls = 0;
void fake_keyconfig() { keyconfig_calls++; }
// Returns 0 as the level-set screen's result.
int fake_level_set() { level_set_calls++; return 0; }
void fake_erase() { erase_calls++; }

class options_test : public menu_screen_test<options_menu, options_menu_tick> {
protected:
    void SetUp() override
    {
        install_sound_recorder();
        // The hook replaces set_volume after the sound recorder is installed, so both the sample
        // played and its volume are captured.
        digi_driver->set_volume = record_volume;
        menu_screen_test::SetUp();
        clear_sounds();
        sample_volumes().clear();
        // Both volumes start at full and the mode at 0; the checks that expect 255 rely on this.
        sound_vol = 255;
        midi_vol = 255;
        current_screen_mode = 0;
        dir = make_temp_dir("options");
        // The settings file goes into the temporary directory; TearDown points the path back at
        // data/settings.txt.
        std::snprintf(settings_location, sizeof(settings_location), "%s/settings.txt", dir.c_str());
        mode_calls.clear();
        mode_answers.clear();
        next_answer = 0;
        keyconfig_calls = level_set_calls = erase_calls = 0;
    }
    void TearDown() override
    {
        menu_screen_test::TearDown();
        std::snprintf(settings_location, sizeof(settings_location), "data/settings.txt");
        std::remove((dir + "/settings.txt").c_str());
        // rmdir only removes an empty directory, which is why settings.txt is deleted first.
        rmdir(dir.c_str());
    }

    std::string dir;
    // Each stand_in puts its fake into the named pointer while the fixture lives; outside a
    // fixture the pointers hold the real screens, as the options_screens test checks.
    stand_in<screen_mode_calls> mode{the_screen_mode_calls, {fake_depth, fake_mode, fake_report}};
    stand_in<void (*)()> keyconfig{options_keyconfig_screen, fake_keyconfig};
    stand_in<int (*)()> level_set{options_level_set_screen, fake_level_set};
    stand_in<void (*)()> erase{options_erase_save_screen, fake_erase};
};

// The three values and the exact file text: one value per line, with no line feed after the last.
struct settings_case {
    int sound, music, mode;
    const char *file;
};

TEST_F(options_test, the_settings_file_holds_three_lines_and_start_up_reads_them_back)
{
    const settings_case cases[] = {
        {255, 255, 0, "255\n255\n0"},
        {0, 51, 1, "0\n51\n1"},
        {102, 0, 1, "102\n0\n1"},
    };
    for (const settings_case &c : cases) {
        sound_vol = c.sound;
        midi_vol = c.music;
        current_screen_mode = c.mode;
        write_settings();
        EXPECT_EQ(read_text_file(settings_location), c.file);
        // Overwriting everything with 77 shows that read_settings sets all three values.
        sound_vol = midi_vol = current_screen_mode = 77;
        read_settings();
        EXPECT_EQ(sound_vol, c.sound);
        EXPECT_EQ(midi_vol, c.music);
        EXPECT_EQ(current_screen_mode, c.mode);
    }
}

TEST_F(options_test, an_unwritable_settings_file_is_skipped_and_the_values_stay)
{
    // A path inside a directory that does not exist, so the file cannot be created.
    std::snprintf(settings_location, sizeof(settings_location), "%s/no such dir/settings.txt", dir.c_str());
    sound_vol = 51;
    write_settings();
    // Nothing was written, so reading the file gives an empty string, and the volume is not
    // touched.
    EXPECT_EQ(read_text_file(settings_location), "");
    EXPECT_EQ(sound_vol, 51);
}

TEST_F(options_test, leaving_through_back_writes_the_file_even_when_nothing_changed)
{
    // Stale values and an extra tail: leaving must replace the whole file with the current 255,
    // 255, 0.
    write_text_file(settings_location, "0\n0\n1\nold tail");
    // In one tick: Up wraps from the first item to Back and Enter chooses it.
    key[KEY_UP] = 1;
    key[KEY_ENTER] = 1;
    // Pending timer ticks let the screen's loop run its logic step.
    speed_counter = 3;
    options_screen();
    EXPECT_EQ(read_text_file(settings_location), "255\n255\n0");
    EXPECT_EQ(sounds_played(), (std::vector<int>{menu_move_sound, menu_select_sound}));
}

TEST_F(options_test, up_and_down_wrap_between_the_first_and_the_last_item)
{
    options_menu menu = start_options_menu();
    EXPECT_EQ(menu.item, 0);
    press(menu, KEY_UP);
    EXPECT_EQ(menu.item, 6);
    press(menu, KEY_DOWN);
    EXPECT_EQ(menu.item, 0);
    for (int expected = 1; expected <= 6; expected++) {
        press(menu, KEY_DOWN);
        EXPECT_EQ(menu.item, expected);
    }
    // Eight presses, each of which moved the cursor and played the move sound.
    EXPECT_EQ(sounds_played(), std::vector<int>(8, menu_move_sound));
    // A held key moves once.
    key[KEY_UP] = 1;
    for (int i = 0; i < 10; i++)
        options_menu_tick(menu);
    EXPECT_EQ(menu.item, 5);
}

// One volume row, its start value and key, and the value expected after each press.
struct volume_case {
    int item;
    int start;
    int key_code;
    std::vector<int> after; // the volume after each press
    int sounds;             // move sounds heard over all presses
};

TEST_F(options_test, volumes_step_by_51_and_stop_at_their_limits)
{
    const volume_case cases[] = {
        {options_sound_volume, 0, KEY_RIGHT, {51, 102, 153, 204, 255, 255}, 5},
        {options_sound_volume, 255, KEY_LEFT, {204, 153, 102, 51, 0, 0}, 5},
        {options_music_volume, 0, KEY_RIGHT, {51, 102, 153, 204, 255, 255}, 5},
        {options_music_volume, 255, KEY_LEFT, {204, 153, 102, 51, 0, 0}, 5},
        // Values from a hand-edited file stay within 0..255.
        {options_sound_volume, 100, KEY_LEFT, {49, 0, 0}, 2},
        {options_music_volume, 240, KEY_RIGHT, {255, 255}, 1},
        {options_music_volume, 254, KEY_RIGHT, {255}, 1},
        {options_sound_volume, 300, KEY_RIGHT, {300}, 0},
        {options_sound_volume, 300, KEY_LEFT, {249}, 1},
        {options_music_volume, -5, KEY_LEFT, {-5}, 0},
    };
    for (const volume_case &c : cases) {
        // The volume under test; the other one is set to 153 so the check below can see that it
        // stayed the same.
        int &volume = c.item == options_sound_volume ? sound_vol : midi_vol;
        sound_vol = midi_vol = 153;
        volume = c.start;
        clear_sounds();
        options_menu menu = start_options_menu();
        menu.item = c.item;
        for (int expected : c.after) {
            press(menu, c.key_code);
            EXPECT_EQ(volume, expected) << "item " << c.item << " from " << c.start;
        }
        // A sound plays only for a press that changed the value. From 100, left gives 49 and then
        // 0, so two sounds; at 0 the third press is silent. From 300, right does nothing, while
        // left gives 249.
        EXPECT_EQ(sounds_played(), std::vector<int>(c.sounds, menu_move_sound)) << "from " << c.start;
        // The other volume is untouched.
        EXPECT_EQ(c.item == options_sound_volume ? midi_vol : sound_vol, 153);
    }
}

TEST_F(options_test, the_move_sound_of_a_sound_volume_step_plays_at_the_old_volume)
{
    options_menu menu = start_options_menu();
    sound_vol = 51;
    // Item 0 is the sound volume. Going from 51 down to 0 plays the move sound at 51, and going
    // from 0 back up plays it at 0: the sound always uses the value before the step.
    press(menu, KEY_LEFT);
    ASSERT_EQ(sound_vol, 0);
    press(menu, KEY_RIGHT);
    ASSERT_EQ(sound_vol, 51);
    EXPECT_EQ(sample_volumes(), (std::vector<int>{51, 0}));
}

TEST_F(options_test, music_volume_steps_reach_allegro_at_once)
{
    options_menu menu = start_options_menu();
    menu.item = options_music_volume;
    midi_vol = 102;
    press(menu, KEY_RIGHT);
    int digi = 0;
    int music = 0;
    // get_volume reads the volume Allegro holds, so this checks that the music step reached
    // Allegro in the same press.
    get_volume(&digi, &music);
    EXPECT_EQ(music, 153);
    press(menu, KEY_LEFT);
    press(menu, KEY_LEFT);
    get_volume(&digi, &music);
    EXPECT_EQ(music, 51);
    // A sound volume step hands Allegro the music volume too, never the sound volume.
    menu.item = options_sound_volume;
    press(menu, KEY_LEFT);
    get_volume(&digi, &music);
    EXPECT_EQ(music, 51);
    // The sound volume went from 255 to 204, yet Allegro's music volume is still 51.
    EXPECT_EQ(sound_vol, 204);
}

TEST_F(options_test, enter_on_a_volume_row_only_takes_the_press)
{
    for (int item : {options_sound_volume, options_music_volume}) {
        // Clearing the Enter latch makes each row see a fresh press.
        key_enter_pressed = 0;
        options_menu menu = start_options_menu();
        menu.item = item;
        key[KEY_ENTER] = 1;
        options_menu_tick(menu);
        // The row marks Enter as taken (-1) but does nothing else: no leaving, no volume change,
        // no sound, no mode call.
        EXPECT_EQ(key_enter_pressed, -1);
        key[KEY_ENTER] = 0;
        EXPECT_EQ(menu.leave, 0);
        EXPECT_EQ(sound_vol, 255);
        EXPECT_EQ(midi_vol, 255);
        EXPECT_TRUE(mode_calls.empty());
    }
    EXPECT_TRUE(sounds_played().empty());
}

TEST_F(options_test, left_and_right_do_nothing_on_the_other_rows)
{
    // The rows from screen mode through Back ignore left and right completely.
    for (int item = options_screen_mode; item <= options_back; item++) {
        options_menu menu = start_options_menu();
        menu.item = item;
        press(menu, KEY_LEFT);
        press(menu, KEY_RIGHT);
        EXPECT_EQ(menu.leave, 0);
    }
    EXPECT_EQ(sound_vol, 255);
    EXPECT_EQ(midi_vol, 255);
    EXPECT_TRUE(sounds_played().empty());
    EXPECT_TRUE(mode_calls.empty());
}

// A start mode, the answers fake_mode gives in turn, and the exact calls and end mode expected.
struct toggle_case {
    const char *what;
    int start_mode;
    std::vector<int> answers;
    std::vector<std::string> calls;
    int end_mode;
};

TEST_F(options_test, the_screen_mode_toggle_tries_its_modes_in_order)
{
    // These must match the toggle's report character for character, including the line breaks and
    // spaces.
    const std::string no_window = "message Sorry. Windowed does \nnot work on your system!";
    const std::string no_mode = "message Sorry. You need at least a \n 15bit or 16bit grahpics card";
    const toggle_case cases[] = {
        {"window at 16 bits", 0, {0}, {"depth 16", "windowed 640x480 0x0"}, 1},
        {"window at 15 bits", 0, {-1, 0},
         {"depth 16", "windowed 640x480 0x0", "depth 15", "windowed 640x480 0x0"}, 1},
        {"no window, autodetected at 16", 0, {-1, -1, 0},
         {"depth 16", "windowed 640x480 0x0", "depth 15", "windowed 640x480 0x0", "text 0x0 0x0", no_window,
          "depth 16", "autodetect 640x480 0x0"},
         0},
        {"no window, autodetected at 15", 0, {-1, -1, -1, 0},
         {"depth 16", "windowed 640x480 0x0", "depth 15", "windowed 640x480 0x0", "text 0x0 0x0", no_window,
          "depth 16", "autodetect 640x480 0x0", "depth 15", "autodetect 640x480 0x0"},
         0},
        {"full screen at 16", 1, {0}, {"depth 16", "full screen 640x480 0x0"}, 0},
        {"full screen at 15, from mode 2", 2, {-1, 0},
         {"depth 16", "full screen 640x480 0x0", "depth 15", "full screen 640x480 0x0"}, 0},
        {"full screen refused, the window back at 16", 1, {-1, -1, 0},
         {"depth 16", "full screen 640x480 0x0", "depth 15", "full screen 640x480 0x0", "text 0x0 0x0", no_mode,
          "depth 16", "windowed 640x480 0x0"},
         1},
        {"full screen refused, the window back at 15", 1, {-1, -1, -1, 0},
         {"depth 16", "full screen 640x480 0x0", "depth 15", "full screen 640x480 0x0", "text 0x0 0x0", no_mode,
          "depth 16", "windowed 640x480 0x0", "depth 15", "windowed 640x480 0x0"},
         1},
    };
    // Each case starts with a fresh call log and answer list. Mode 0 toggles to the window and any
    // other start toggles to full screen. For example, answers {-1, 0} from mode 0 mean the window
    // fails at 16 bits and works at 15, so the end mode is 1.
    for (const toggle_case &c : cases) {
        mode_calls.clear();
        mode_answers = c.answers;
        next_answer = 0;
        current_screen_mode = c.start_mode;
        toggle_screen_mode();
        EXPECT_EQ(mode_calls, c.calls) << c.what;
        EXPECT_EQ(current_screen_mode, c.end_mode) << c.what;
    }
}

TEST_F(options_test, enter_on_screen_mode_toggles_it_with_the_select_sound)
{
    options_menu menu = start_options_menu();
    menu.item = options_screen_mode;
    // One answer for each toggle: 0 goes to the window, and 1 goes back to full screen.
    mode_answers = {0, 0};
    press(menu, KEY_ENTER);
    EXPECT_EQ(current_screen_mode, 1);
    // The action key selects as well.
    press(menu, the_player.key_action);
    EXPECT_EQ(current_screen_mode, 0);
    EXPECT_EQ(mode_calls, (std::vector<std::string>{"depth 16", "windowed 640x480 0x0", "depth 16",
                                                    "full screen 640x480 0x0"}));
    EXPECT_EQ(sounds_played(), (std::vector<int>{menu_select_sound, menu_select_sound}));
    EXPECT_EQ(menu.leave, 0);
}

TEST_F(options_test, a_refused_full_screen_leaves_the_level_and_the_window_as_they_were)
{
    the_map.flush();
    the_map.block_layer[4][6] = build_still;
    std::strcpy(the_map.file_name, "level_3.map");
    the_player.x = 224;
    the_player.y = 96;
    the_player.steps_taken = 41;
    current_screen_mode = 1;
    options_menu menu = start_options_menu();
    menu.item = options_screen_mode;
    // The text-mode call uses no answer, so the third answer, 0, is the 16-bit window coming back.
    mode_answers = {-1, -1, 0}; // full screen at neither depth, the window at once
    press(menu, KEY_ENTER);
    EXPECT_EQ(current_screen_mode, 1);
    EXPECT_EQ(mode_calls.back(), "windowed 640x480 0x0");
    EXPECT_EQ(menu.leave, 0);
    // The block, map name, position and step count are checked after the refusal: the toggle does
    // not reload or reset the level.
    EXPECT_EQ(the_map.block_layer[4][6], build_still);
    EXPECT_STREQ(the_map.file_name, "level_3.map");
    EXPECT_EQ(the_player.x, 224);
    EXPECT_EQ(the_player.y, 96);
    EXPECT_EQ(the_player.steps_taken, 41);
    // Leaving the screen records the window that runs.
    write_settings();
    // The file records mode 1, the window that runs after the refusal.
    EXPECT_EQ(read_text_file(settings_location), "255\n255\n1");
    the_map.flush();
}

using options_death_test = options_test;

TEST_F(options_death_test, no_mode_at_all_after_a_toggle_ends_the_game_without_writing_settings)
{
    for (int start_mode : {0, 1}) {
        current_screen_mode = start_mode;
        // With no answers, every mode but text fails. Each EXPECT_EXIT runs in a child process, so
        // the parent's values and files do not change.
        mode_answers.clear(); // every mode but text fails
        EXPECT_EXIT(toggle_screen_mode(), ::testing::ExitedWithCode(1), "15bit or 16bit grahpics card");
    }
    // The file is still empty: neither child wrote settings before it exited.
    EXPECT_EQ(read_text_file(settings_location), "");
}

TEST_F(options_test, the_items_open_their_screens_and_the_menu_stays)
{
    options_menu menu = start_options_menu();
    menu.item = options_keys;
    speed_counter = 9;
    press(menu, KEY_ENTER);
    EXPECT_EQ(keyconfig_calls, 1);
    // The key screen leaves the pending ticks at 9, while the level-set and erase screens reset
    // them to 0.
    EXPECT_EQ(speed_counter, 9);

    menu.item = options_level_set;
    press(menu, KEY_ENTER);
    EXPECT_EQ(level_set_calls, 1);
    EXPECT_EQ(speed_counter, 0);

    speed_counter = 9;
    menu.item = options_erase_save;
    press(menu, KEY_ENTER);
    EXPECT_EQ(erase_calls, 1);
    EXPECT_EQ(speed_counter, 0);
    speed_counter = 0;

    EXPECT_EQ(menu.leave, 0);
    EXPECT_EQ(sounds_played(), std::vector<int>(3, menu_select_sound));

    menu.item = options_back;
    press(menu, KEY_ENTER);
    // Only Back leaves the menu.
    EXPECT_EQ(menu.leave, -1);
}

TEST(options_screens, each_item_leads_to_the_real_screen_unless_a_test_swaps_it)
{
    EXPECT_EQ(options_keyconfig_screen, &keyconfig_screen);
    EXPECT_EQ(options_level_set_screen, &level_set_screen);
    EXPECT_EQ(options_erase_save_screen, &erase_save_screen);
}

TEST_F(options_test, a_held_select_key_from_the_title_selects_nothing)
{
    options_menu menu = start_options_menu();
    menu.item = options_back;
    // Enter is already marked as taken, as it is when the key comes in still held from the title
    // screen.
    key_enter_pressed = -1;
    key[KEY_ENTER] = 1;
    for (int i = 0; i < 5; i++)
        options_menu_tick(menu);
    EXPECT_EQ(menu.leave, 0);
    // The first press call still starts with Enter down from before, so only the second one is a
    // fresh press that chooses Back.
    press(menu, KEY_ENTER);
    press(menu, KEY_ENTER);
    EXPECT_EQ(menu.leave, -1);
}

// How many volume icons stand in a row at y, right of the labels.
int icons_in_row(int y)
{
    // Volume icons stand 32 pixels apart, with the first one 32 pixels right of where the labels
    // end.
    const int first_x = 100 + entry_bitmap(options_labels)->w;
    int n = 0;
    // Stops at the first missing icon, or before a column that would reach x = 640.
    while (first_x + 32 * (n + 1) < 640 && image_drawn_at(entry_bitmap(volume_icon), first_x + 32 * (n + 1), y))
        n++;
    return n;
}

TEST_F(options_test, the_screen_shows_one_icon_per_step_and_the_mode_icon)
{
    // Pairs of volume and icon count: one icon per 51 or part of it, so 1 and 51 give one icon, 52
    // and 102 give two, and 255 gives five.
    const int values[][2] = {{255, 5}, {0, 0}, {102, 2}, {1, 1}, {51, 1}, {52, 2}};
    for (const auto &sound : values)
        for (const auto &music : values) {
            sound_vol = sound[0];
            midi_vol = music[0];
            draw_options_menu(start_options_menu());
            // Rows are 32 pixels apart from y = 200: sound at 200, music at 232 and the screen
            // mode at 264.
            ASSERT_EQ(icons_in_row(200), sound[1]) << "sound " << sound[0];
            ASSERT_EQ(icons_in_row(232), music[1]) << "music " << music[0];
        }

    // The mode icon stands in the first icon column of the screen-mode row.
    const int mode_x = 100 + entry_bitmap(options_labels)->w + 32;
    for (int mode : {0, 1}) {
        current_screen_mode = mode;
        options_menu menu = start_options_menu();
        // With item 5, the cursor is at y = 200 + 32 × 5 = 360.
        menu.item = 5;
        draw_options_menu(menu);
        // Mode 1, the window, shows the windowed icon, and mode 0 shows the full-screen icon,
        // never both.
        EXPECT_TRUE(image_drawn_at(entry_bitmap(mode ? windowed_icon : full_screen_icon), mode_x, 264)) << mode;
        EXPECT_FALSE(image_drawn_at(entry_bitmap(mode ? full_screen_icon : windowed_icon), mode_x, 264)) << mode;
        EXPECT_TRUE(image_drawn_at(entry_bitmap(options_heading), 0, 120));
        EXPECT_TRUE(image_drawn_at(entry_bitmap(options_labels), 100, 200));
        EXPECT_TRUE(image_drawn_at(entry_bitmap(menu_cursor_image), 68, 360));
    }
}

} // namespace
