// The introduction: a table of story steps (wait, message, fade), each waiting for the message box to be read.
#include "introduction_screen.h"
#include "datafiles.h"
#include "do_drawing.h"
#include "do_logic.h"
#include "game_quit.h"
#include "map.h"
#include "message.h"
#include "modal_screen.h"
#include "music.h"
#include "timer.h"
#include "text_mode_message.h"

namespace {

enum step_kind { stars_step, message_step, fade_step, end_step };

// What a fade step fades in: the dream backdrop over the stars, a picture over what stands, or
// the last picture out to white.
enum fade_kind { no_fade, backdrop_fade, picture_fade, white_fade };

struct intro_step {
    step_kind kind;
    int waits_for_box;    // -1: acts only once the message box is idle
    const char *text;     // message_step: the text
    int fade_speed;       // fade_step: opacity gained per tick
    int background_after; // fade_step: the map's background number once the fade is complete
    fade_kind fades = no_fade; // fade_step: what it fades
    // picture_fade: the picture, which then stands until the next covers it
    image_entry picture = introduction_pictures.at(-1);
};

const intro_step intro_steps[] = {
    {stars_step, 0, nullptr, 0, 0},
    {message_step, 0, "There exists a world^^^^^.^^^^^.^^^^^.", 0, 0},
    {message_step, -1, "A world where reality can be|completely altered^^^^^.^^^^^.^^^^^.", 0, 0},
    {message_step, -1,
     "A world in which its visitors|can completely shape their|surroundings^^^^^.^^^^^.^^^^^.", 0, 0},
    {fade_step, -1, nullptr, 4, 1, backdrop_fade},
    {message_step, -1, "This world is the world of Dreams,|called a \"Slumberia.\"", 0, 0},
    {message_step, -1, "Each living being can create their|very own Slumberia.", 0, 0},
    {fade_step, -1, nullptr, 2, -1, picture_fade, introduction_pictures.at(0)},
    {message_step, -1,
     "This little creature, however has|quite a magnificent slumberia.|In this slumberia there are "
     "strict|rules and limitations. Unlike other",
     0, 0},
    {message_step, -1,
     "Dreamers, this little one creates|an intricate world where everything|is held together by "
     "what is|known as Dream Power.",
     0, 0},
    {fade_step, -1, nullptr, 2, -1, picture_fade, introduction_pictures.at(1)},
    {message_step, -1, "This little creature is Pim.", 0, 0},
    {message_step, -1, "And this is Pim's world.^^^^^.^^^^^.^^^^^^.|Pim's^^^^^ Slumberia.", 0, 0},
    {fade_step, -1, nullptr, 2, -1, picture_fade, introduction_pictures.at(2)},
    {message_step, -1,
     "Pim has trapped himself in his|own Slumberia, and won't be|able to wake up unless|he finds a "
     "way out!",
     0, 0},
    {message_step, -1, "What dreamt worlds will await him?", 0, 0},
    {message_step, -1, "This begins Pim's journey....", 0, 0},
    {fade_step, -1, nullptr, 2, -1, white_fade},
    {end_step, 0, nullptr, 0, 0},
};

const int stars_alone_ticks = 255;

// What the rows before `step` leave on the screen: the picture faded in last (none before the
// first), and whether the fade to white has begun.
struct standing_picture {
    BITMAP *picture = nullptr;
    int whitening = 0;
};

standing_picture left_standing(int step)
{
    standing_picture left;
    for (int i = 0; i < step; i++) {
        if (intro_steps[i].fades == picture_fade)
            left.picture = entry_bitmap(intro_steps[i].picture);
        else if (intro_steps[i].fades == white_fade)
            left.whitening = -1;
    }
    return left;
}

void draw_translucent(BITMAP *image, int opacity)
{
    set_trans_blender(255, 255, 255, opacity);
    draw_trans_sprite(buffer, image, 0, 0);
    set_trans_blender(0, 0, 0, 0);
}

} // namespace

void start_introduction(introduction_state &intro)
{
    clear_bitmap(buffer);
    intro.saved_background = the_map.background;
    the_map.background = 0;
    intro.second = create_bitmap(640, 480);
    if (!intro.second) {
        quit_with_message("Could not create intro buffer2");
    }
    play_story_song();
}

void introduction_tick(introduction_state &intro)
{
    if (key[KEY_ESC]) {
        // The title menu's own escape handling must not take this press as a new one.
        key_esc_down = -1;
        intro.done = -1;
    }

    const intro_step &step = intro_steps[intro.step];
    if (!step.waits_for_box || !the_message.active_state()) {
        switch (step.kind) {
        case stars_step:
            intro.count++;
            if (intro.count >= stars_alone_ticks)
                intro.step++;
            break;
        case message_step:
            the_message.set(step.text, 0, 0, 0, -1);
            intro.step++;
            break;
        case fade_step:
            intro.fade += step.fade_speed;
            if (step.fades == backdrop_fade) {
                // The backdrop fading in over the stars moves one pixel a tick, as the menus' does.
                the_map.scroll_pos++;
                if (the_map.scroll_pos > 640)
                    the_map.scroll_pos -= 640;
            }
            if (intro.fade > 254) {
                the_map.background = step.background_after;
                intro.fade = 0;
                intro.step++;
            }
            break;
        case end_step:
            intro.done = -1;
            break;
        }
    }

    the_message.calculate();
    the_map.scroll_background();
}

void draw_introduction(const introduction_state &intro)
{
    clear_bitmap(buffer);
    if (the_map.background >= 0)
        the_map.draw_background(buffer);

    const int idle = !the_message.active_state();
    const intro_step &step = intro_steps[intro.step];
    if (step.fades == backdrop_fade && idle) {
        // Background 1 is drawn through the map while the map itself still shows the stars.
        the_map.background = 1;
        the_map.draw_background(intro.second);
        the_map.background = 0;
        draw_translucent(intro.second, intro.fade);
        clear_bitmap(intro.second);
    }

    // Each picture fades in over the one before and then stands until the next has covered it.
    const standing_picture left = left_standing(intro.step);
    if (left.picture)
        blit(left.picture, buffer, 0, 0, 0, 0, 640, 480);
    if (step.fades == picture_fade && idle)
        draw_translucent(entry_bitmap(step.picture), intro.fade);
    if ((step.fades == white_fade || left.whitening) && idle && left.picture) {
        // The last picture fades out to white.
        set_trans_blender(255, 255, 255, 255);
        draw_lit_sprite(buffer, left.picture, 0, 0, intro.fade);
        set_trans_blender(0, 0, 0, 0);
    }
    the_message.draw();
}

void finish_introduction(introduction_state &intro)
{
    the_message.deactivate();
    stop_midi();
    if (intro.second) {
        destroy_bitmap(intro.second);
        intro.second = nullptr;
    }
    the_map.background = intro.saved_background;
}

void introduction_screen()
{
    introduction_state intro;
    start_introduction(intro);
    // Once it is over nothing more is drawn: the next screen draws over its last frame.
    run_modal_screen(intro, intro.done, introduction_tick, draw_introduction, 0);
    finish_introduction(intro);
}
