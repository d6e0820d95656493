// What the fixtures of the game's tests share: start-up's objects made once, every key up, a menu screen driven key by key, and a seam stood in for while a test runs.
#pragma once
#include <gtest/gtest.h>
#include <allegro.h>
#include "game_story_timer.h"
#include "map.h"
#include "menu_frame.h"
#include "message.h"
#include "player.h"
#include "show_map_name.h"

// What start-up prepares once the data files are loaded: the message box, the map's animation
// constants and the banner font; once in a test program (with a timer driver that songs need).
inline void prepare_game_objects()
{
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;
    story_test_timer::install_silent_timer();
    the_message.initialize();
    the_map.initialize();
    map_name_pre_init();
}

inline void release_all_keys()
{
    for (int i = 0; i < KEY_MAX; i++)
        key[i] = 0;
}

// Puts `fake` in the seam `slot` while it lives, then what was there before.
template <typename function>
class stand_in {
public:
    stand_in(function &slot, function fake) : slot(slot), saved(slot) { slot = fake; }
    ~stand_in() { slot = saved; }
    stand_in(const stand_in &) = delete;
    stand_in &operator=(const stand_in &) = delete;

private:
    function &slot;
    function saved;
};

// A menu screen's tests, driven through its tick: every key up and no select latch before each
// test, every key up after it, a fresh Pim.
template <typename menu_type, void (*tick)(menu_type &)>
class menu_screen_test : public testing::Test {
protected:
    void SetUp() override
    {
        release_all_keys();
        key_enter_pressed = 0;
        the_player = player();
    }
    void TearDown() override { release_all_keys(); }

    // One press of a key: a tick with it down, then a tick with it up.
    static void press(menu_type &menu, int scancode)
    {
        key[scancode] = 1;
        tick(menu);
        key[scancode] = 0;
        tick(menu);
    }
};
