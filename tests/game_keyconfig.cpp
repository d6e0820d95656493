// Key configuration driven tick by tick: the wait for a key, refused keys, the binding order, key labels and their drawing.
#include <gtest/gtest.h>
#include <allegro.h>
#include <string>
#include <vector>
#include "datafiles.h"
#include "do_drawing.h"
#include "game_player_fixture.h"
#include "keyconfig_screen.h"
#include "menu_frame.h"
#include "player.h"
#include "timer.h"
#include "title_screen.h"
#include "drawn_at.h"

namespace {

using player_test::clear_sounds;
using player_test::install_sound_recorder;
using player_test::release_all_keys;
using player_test::sounds_played;

// The eight bindings in the order the screen lists them.
std::vector<int> bindings()
{
    // The position in this list is the item index that start_wait takes. Item 0 is key_up and item
    // 7 is key_save, so a test that binds item i checks position i here.
    return {the_player.key_up,     the_player.key_down,    the_player.key_left,  the_player.key_right,
            the_player.key_action, the_player.key_restart, the_player.key_music, the_player.key_save};
}

// SetUp resets the_player to player(), and these are the values that fresh player holds. A test
// that expects no binding to change compares bindings() against this list.
const std::vector<int> default_bindings = {KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT,
                                           KEY_SPACE, KEY_R, KEY_M, KEY_S};

class keyconfig_test : public ::testing::Test {
protected:
    // Every test starts with sounds recorded from an empty list, every key up, the Enter latch
    // cleared and default bindings. A key, sound or binding left by one test therefore cannot
    // reach the next.
    void SetUp() override
    {
        install_sound_recorder();
        release_all_keys();
        clear_sounds();
        // A later test shows key_enter_pressed reading -1 after an Enter has been used. Clearing
        // it here lets the first Enter of a test count as a fresh press.
        key_enter_pressed = 0;
        the_player = player();
    }
    void TearDown() override { release_all_keys(); }

    // One press of a key: a tick with it down, then a tick with it up.
    void press(keyconfig_menu &menu, int scancode)
    {
        // The test writes Allegro's global key array directly, in place of real input. The tick
        // after each write is the only place where the screen reads it.
        key[scancode] = 1;
        keyconfig_menu_tick(menu);
        key[scancode] = 0;
        keyconfig_menu_tick(menu);
    }

    // Enter on the item, released: the screen now waits for a key.
    void start_wait(keyconfig_menu &menu, int item)
    {
        // Setting the item directly avoids arrow presses, so no move sounds are recorded. A failed
        // ASSERT in a void helper returns only from the helper, but gtest still records the
        // failure against the test.
        menu.item = item;
        press(menu, KEY_ENTER);
        ASSERT_EQ(menu.waiting, -1);
    }
};

// There are eight select sounds for eight bindings, and each start_wait presses Enter once. So the
// sound comes from starting the wait, and taking the key adds no sound of its own.
TEST_F(keyconfig_test, the_items_bind_up_down_left_right_action_restart_music_save_in_order)
{
    keyconfig_menu menu = start_keyconfig_menu();
    const std::vector<int> fresh = {KEY_1, KEY_2, KEY_3, KEY_4, KEY_5, KEY_6, KEY_7, KEY_8};
    for (int item = 0; item < 8; item++) {
        start_wait(menu, item);
        press(menu, fresh[item]);
        EXPECT_EQ(menu.waiting, 0);
    }
    EXPECT_EQ(bindings(), fresh);
    EXPECT_EQ(sounds_played(), std::vector<int>(8, menu_select_sound));
}

// Items 0 to 7 are the bindings and item 8 is Back. Up from 0 wraps to 8, and Down from 8 wraps to
// 0. Enter on Back sets leave to -1 without starting a wait and plays one select sound.
TEST_F(keyconfig_test, up_and_down_wrap_over_the_nine_items_and_back_leaves)
{
    keyconfig_menu menu = start_keyconfig_menu();
    EXPECT_EQ(menu.item, 0);
    press(menu, KEY_UP);
    EXPECT_EQ(menu.item, 8);
    press(menu, KEY_DOWN);
    EXPECT_EQ(menu.item, 0);
    press(menu, KEY_UP);
    EXPECT_EQ(menu.leave, 0);
    press(menu, KEY_ENTER);
    EXPECT_EQ(menu.leave, -1);
    EXPECT_EQ(menu.waiting, 0);
    EXPECT_EQ(sounds_played(), (std::vector<int>{menu_move_sound, menu_move_sound, menu_move_sound,
                                                 menu_select_sound}));
    EXPECT_EQ(bindings(), default_bindings);
}

TEST_F(keyconfig_test, the_modal_screen_returns_when_back_is_chosen)
{
    // In one tick Up wraps to Back and Enter chooses it.
    key[KEY_UP] = 1;
    key[KEY_ENTER] = 1;
    // The four pending ticks are expected to be used up by the time the modal screen returns.
    // key_enter_pressed reads -1 afterwards, so the Enter that left stays latched for the screen
    // that comes next.
    speed_counter = 4;
    keyconfig_screen();
    EXPECT_EQ(speed_counter, 0);
    EXPECT_EQ(key_enter_pressed, -1);
}

TEST_F(keyconfig_test, the_action_key_does_not_select_here)
{
    // The action key, Space by default, neither starts a wait nor plays a sound here.
    keyconfig_menu menu = start_keyconfig_menu();
    press(menu, the_player.key_action);
    EXPECT_EQ(menu.waiting, 0);
    EXPECT_TRUE(sounds_played().empty());
}

TEST_F(keyconfig_test, enter_held_from_the_start_of_the_wait_binds_nothing_until_pressed_again)
{
    // Item 5 is the restart binding. The first tick with Enter down starts the wait.
    keyconfig_menu menu = start_keyconfig_menu();
    menu.item = 5;
    key[KEY_ENTER] = 1;
    keyconfig_menu_tick(menu);
    ASSERT_EQ(menu.waiting, -1);
    // While Enter is held no key at all is taken.
    key[KEY_X] = 1;
    for (int i = 0; i < 10; i++)
        keyconfig_menu_tick(menu);
    EXPECT_EQ(menu.waiting, -1);
    EXPECT_EQ(the_player.key_restart, KEY_R);
    key[KEY_X] = 0;
    key[KEY_ENTER] = 0;
    keyconfig_menu_tick(menu);
    // Releasing both keys still leaves the wait open. After that, a fresh Enter press is itself
    // taken as the new restart key.
    EXPECT_EQ(menu.waiting, -1);
    press(menu, KEY_ENTER);
    EXPECT_EQ(menu.waiting, 0);
    EXPECT_EQ(the_player.key_restart, KEY_ENTER);
}

TEST_F(keyconfig_test, function_keys_and_escape_bind_nothing_and_escape_ends_the_wait)
{
    // Item 6 is the music binding. Each of F1 to F12 is pressed and released, and each leaves the
    // wait open.
    keyconfig_menu menu = start_keyconfig_menu();
    start_wait(menu, 6);
    for (int s = KEY_F1; s <= KEY_F12; s++) {
        press(menu, s);
        EXPECT_EQ(menu.waiting, -1) << s;
    }
    // Escape closes the wait without changing any binding.
    press(menu, KEY_ESC);
    EXPECT_EQ(menu.waiting, 0);
    EXPECT_EQ(bindings(), default_bindings);
    // In menu mode escape does nothing either.
    press(menu, KEY_ESC);
    EXPECT_EQ(menu.leave, 0);
    EXPECT_EQ(menu.item, 6);
}

TEST_F(keyconfig_test, escape_with_an_eligible_key_in_the_same_tick_still_binds_it)
{
    // Item 7 is the save binding. Escape and Q go down together.
    keyconfig_menu menu = start_keyconfig_menu();
    start_wait(menu, 7);
    key[KEY_ESC] = 1;
    key[KEY_Q] = 1;
    keyconfig_menu_tick(menu);
    EXPECT_EQ(menu.waiting, 0);
    EXPECT_EQ(the_player.key_save, KEY_Q);
    // The tick also clears key[KEY_ESC], as it does for every key in the test that follows.
    EXPECT_EQ(key[KEY_ESC], 0);
}

TEST_F(keyconfig_test, a_key_another_action_has_is_refused_with_its_sound)
{
    keyconfig_menu menu = start_keyconfig_menu();
    // Item 0 is the up binding. clear_sounds drops the select sound of the Enter press, so only
    // the sound of the refusal is left to check.
    start_wait(menu, 0);
    clear_sounds();
    // Holding Space across the tick is enough, because the refusal ends the wait in this same
    // tick.
    key[KEY_SPACE] = 1; // the action key
    keyconfig_menu_tick(menu);
    EXPECT_EQ(menu.waiting, 0);
    EXPECT_EQ(bindings(), default_bindings);
    EXPECT_EQ(sounds_played(), std::vector<int>{refused_sound});

    // The key an action already has is taken again without complaint.
    start_wait(menu, 4);
    clear_sounds();
    press(menu, KEY_SPACE);
    EXPECT_EQ(menu.waiting, 0);
    EXPECT_EQ(bindings(), default_bindings);
    EXPECT_TRUE(sounds_played().empty());
}

TEST_F(keyconfig_test, every_key_reads_up_after_a_key_is_taken_or_refused)
{
    // A new menu is opened on each pass, but the_player is kept. KEY_Z binds the down item on the
    // first pass. KEY_M is refused on the second pass because music holds it, so key_down still
    // reads KEY_Z at the end.
    for (int chosen : {KEY_Z, KEY_M}) { // taken, then refused (the music key)
        keyconfig_menu menu = start_keyconfig_menu();
        start_wait(menu, 1);
        for (int s = 1; s <= 126; s++)
            key[s] = 1;
        // Enter must be up, since the hold test shows a held Enter stops any key from being taken.
        key[KEY_ENTER] = 0;
        // Only the chosen key and keys the wait never takes stay down before this tick.
        for (int s = 1; s < KEY_F1; s++)
            if (s != chosen)
                key[s] = 0;
        // After this one tick, every code from 1 to 126 must read up, whether the key was taken or
        // refused.
        keyconfig_menu_tick(menu);
        EXPECT_EQ(menu.waiting, 0);
        for (int s = 1; s <= 126; s++)
            ASSERT_EQ(key[s], 0) << s;
    }
    EXPECT_EQ(the_player.key_down, KEY_Z);
}

TEST_F(keyconfig_test, the_lowest_numbered_eligible_key_wins)
{
    keyconfig_menu menu = start_keyconfig_menu();
    // Item 3 is the right binding. C has a lower scancode than T, so C is taken. F5 is never
    // eligible, and Space would only be refused if the scan reached it.
    start_wait(menu, 3);
    key[KEY_F5] = 1;
    key[KEY_T] = 1;
    key[KEY_SPACE] = 1; // bound elsewhere, but scanned after T
    key[KEY_C] = 1;
    keyconfig_menu_tick(menu);
    EXPECT_EQ(the_player.key_right, KEY_C);
    EXPECT_EQ(sounds_played(), std::vector<int>{menu_select_sound}); // only the one that began the wait
}

TEST_F(keyconfig_test, keys_above_the_keypad_delete_are_never_taken)
{
    keyconfig_menu menu = start_keyconfig_menu();
    start_wait(menu, 2);
    // Each of these is pressed and released, and each leaves the wait open. Keypad Delete, pressed
    // next, is taken and ends the wait.
    for (int s : {KEY_ENTER_PAD, KEY_LSHIFT, KEY_LCONTROL, KEY_ALT, KEY_PAUSE}) {
        press(menu, s);
        EXPECT_EQ(menu.waiting, -1) << s;
    }
    press(menu, KEY_DEL_PAD);
    EXPECT_EQ(menu.waiting, 0);
    EXPECT_EQ(the_player.key_left, KEY_DEL_PAD);
}

// upper is passed as get_char's second argument. In the table, letters come out in capitals for -1
// and 1 and in small letters for 0.
struct label_case {
    int scancode;
    int upper;
    const char *label;
};

TEST_F(keyconfig_test, key_labels_follow_the_table)
{
    // Codes with no label come back as the string "ERROR", never as null. This covers 0, the
    // function keys, Escape, KEY_MAX, negatives and large values. Some codes are given by number,
    // and 70 and 71 share the label "\".
    const label_case cases[] = {
        {KEY_A, -1, "A"},         {KEY_A, 0, "a"},          {KEY_Z, 1, "Z"},
        {KEY_Z, 0, "z"},          {KEY_M, -1, "M"},         {KEY_0, -1, "0"},
        {KEY_9, 0, "9"},          {KEY_0_PAD, -1, "KEY PAD 0"}, {KEY_9_PAD, 0, "KEY PAD 9"},
        {0, -1, "ERROR"},         {KEY_F1, -1, "ERROR"},    {KEY_F12, -1, "ERROR"},
        {KEY_ESC, -1, "ERROR"},   {92, -1, "ERROR"},        {KEY_PAUSE, -1, "ERROR"},
        {KEY_MAX, -1, "ERROR"},   {-1, -1, "ERROR"},        {-100000, 0, "ERROR"},
        {1000000, -1, "ERROR"},
        {60, -1, "~"},            {61, -1, "-"},            {62, -1, "="},
        {63, -1, "BACKSPACE"},    {64, -1, "TAB"},          {65, -1, "["},
        {66, -1, "]"},            {67, -1, "ENTER"},        {68, -1, ";"},
        {69, -1, "'"},            {70, -1, "\\"},           {71, -1, "\\"},
        {72, -1, ","},            {73, -1, "."},            {74, -1, "/"},
        {75, -1, "SPACE"},        {76, -1, "INSERT"},       {77, -1, "DELETE"},
        {78, -1, "HOME"},         {79, -1, "END"},          {80, -1, "PAGE UP"},
        {81, -1, "PAGE DOWN"},    {82, -1, "LEFT"},         {83, -1, "RIGHT"},
        {84, -1, "UP"},           {85, -1, "DOWN"},         {86, -1, "KEY PAD /"},
        {87, -1, "*"},            {88, 0, "KEY PAD -"},     {89, -1, "KEY PAD +"},
        {90, -1, "KEY PAD DEL"},  {91, -1, "KEY PAD ENTER"},
    };
    for (const label_case &c : cases) {
        const char *label = get_char(c.scancode, c.upper);
        // A null label stops the test at once, before EXPECT_STREQ compares it.
        ASSERT_NE(label, nullptr) << c.scancode;
        EXPECT_STREQ(label, c.label) << c.scancode;
    }
    // Every code up to keypad Enter has a label; only the letters depend on the case.
    for (int s = 0; s <= KEY_ENTER_PAD; s++) {
        ASSERT_NE(get_char(s, 0), nullptr) << s;
        if (s < KEY_A || s > KEY_Z) {
            EXPECT_STREQ(get_char(s, 0), get_char(s, -1)) << s;
        }
    }
}

TEST_F(keyconfig_test, the_screen_shows_each_binding_by_name_beside_its_label)
{
    // 200 has no label, so the save row must read ERROR instead of failing to draw.
    the_player.key_save = 200; // from a damaged save file
    the_player.key_music = KEY_ENTER_PAD;
    the_player.key_action = KEY_Q;
    keyconfig_menu menu = start_keyconfig_menu();
    // Item 7: on Back the version line, drawn last, covers the cursor's foot.
    menu.item = 7;
    draw_keyconfig_menu(menu);
    FONT *names = static_cast<FONT *>(d_system[12].dat);
    const int black = makecol(0, 0, 0);
    const char *expected[] = {"UP", "DOWN", "LEFT", "RIGHT", "Q", "R", "KEY PAD ENTER", "ERROR"};
    for (int i = 0; i < 8; i++)
        EXPECT_TRUE(text_drawn_at(names, expected[i], 200, 180 + 32 * i, black)) << expected[i];
    EXPECT_TRUE(image_drawn_at(entry_bitmap(keyconfig_heading), 0, 100));
    EXPECT_TRUE(image_drawn_at(entry_bitmap(keyconfig_labels), 100, 180));
    // The cursor for item 7 is drawn at y 404, the same y as that item's name.
    EXPECT_TRUE(image_drawn_at(entry_bitmap(menu_cursor_image), 68, 404));
    // The names fit between the labels and the right edge.
    for (int i = 0; i < 8; i++)
        EXPECT_LE(200 + text_length(names, expected[i]), 640);
    EXPECT_LE(100 + entry_bitmap(keyconfig_labels)->w, 200);
}

TEST_F(keyconfig_test, the_cursor_on_back_leaves_the_version_text_clear)
{
    // The cursor stands on Back (y 436); the version text at (0, 460) shows nothing of it.
    keyconfig_menu menu = start_keyconfig_menu();
    menu.item = keyconfig_back;
    draw_keyconfig_menu(menu);
    // Back is item 8, and 180 + 32 * 8 = 436, so the cursor keeps the same 32-pixel step down to
    // Back.
    EXPECT_TRUE(image_drawn_at(entry_bitmap(menu_cursor_image), menu_cursor_x, 436));
    // The rectangle covers the version text drawn at (0, 460). The draw is passed as a lambda, and
    // the call is expected to find no pixel of the cursor image showing there.
    EXPECT_EQ(pixels_showing_entry(menu_cursor_image, [&] { draw_keyconfig_menu(menu); }, 0, 460,
                                   text_length(font, "Version 1.02"), 460 + text_height(font)),
              0);
}

TEST_F(keyconfig_test, the_screen_looks_the_same_while_a_key_is_awaited)
{
    keyconfig_menu menu = start_keyconfig_menu();
    menu.item = 2;
    draw_keyconfig_menu(menu);
    // buffer is drawn over again below, so the first picture is copied out before the waiting flag
    // is set.
    BITMAP *before = create_bitmap(640, 480);
    blit(buffer, before, 0, 0, 0, 0, 640, 480);
    menu.waiting = -1;
    draw_keyconfig_menu(menu);
    int differing = 0;
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 640; x++)
            differing += getpixel(before, x, y) != getpixel(buffer, x, y);
    destroy_bitmap(before);
    // Every pixel is compared, so the waiting state must change nothing that is drawn.
    EXPECT_EQ(differing, 0);
}

} // namespace
