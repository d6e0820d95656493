// The ending: a table of dialogue steps (message with portrait, picture fade in or out) over black; the picture stands from its fade-in row to its fade-out row.
#include "ending_screen.h"
#include <allegro.h>
#include "datafiles.h"
#include "do_drawing.h"
#include "message.h"
#include "modal_screen.h"
#include "music.h"
#include "timer.h"

namespace {

enum step_kind { show_message, fade_picture_in, fade_picture_out, end_dialogue };

// Portraits of d_portraits: Pim and the dreamer who wakes up.
const int pim = 10;
const int dreamer = 5;
const int no_portrait = -1;

struct ending_step {
    step_kind kind;
    int waits_for_box; // -1: acts only once the message box is idle
    const char *text;
    int portrait;
};

const ending_step ending_steps[] = {
    {show_message, 0, "^^^^Pim.", pim},
    {show_message, -1, "Pim!^^!", pim},
    {show_message, -1, "^^^^M^^^mm^^^^m^^^^p^^^h^^^.^^^.^^^.^^^.", no_portrait},
    {show_message, -1, "Pim...^^^^^^^^^^^^^^Pom.^^^^^^^^^^^^", pim},
    {show_message, -1, "Pom^^^^.^^^.^^^..^^^^ Tom^^^^^^.....", pim},
    {show_message, -1, "T^.....^.. Tod!", pim},
    {show_message, -1, "Mmph...", no_portrait},
    {show_message, -1, "Tod,^^^ wake up!!", pim},
    {show_message, -1, "Wh.^^.^^.^^^^  What?^^^^^^^^^^^^^^^^|Was I sleeping?", dreamer},
    {fade_picture_in, -1, nullptr, 0},
    {show_message, -1, "Oh^^^^.^^^^.^^^^. Not again!", dreamer},
    {show_message, -1, "I must have fallen|alseep while programming!", dreamer},
    {show_message, -1, "^^^^.^^^^.^^^^.what a weird dream I had.^^^^^^^.^^^^^^^^.", dreamer},
    {fade_picture_out, -1, nullptr, 0},
    {end_dialogue, 0, nullptr, 0},
};

const int fade_speed = 2;

int fades_picture(const ending_step &step)
{
    return step.kind == fade_picture_in || step.kind == fade_picture_out;
}

// -1 when the picture stands opaque at `step`: a fade-in row lies before it, and no fade-out row
// since.
int picture_stands(int step)
{
    int stands = 0;
    for (int i = 0; i < step; i++) {
        if (ending_steps[i].kind == fade_picture_in)
            stands = -1;
        else if (ending_steps[i].kind == fade_picture_out)
            stands = 0;
    }
    return stands;
}

} // namespace

void start_ending()
{
    clear_bitmap(buffer);
    play_story_song();
}

void ending_tick(ending_state &ending)
{
    if (key[KEY_ESC])
        ending.done = -1;

    const ending_step &step = ending_steps[ending.step];
    if (!step.waits_for_box || !the_message.active_state()) {
        switch (step.kind) {
        case show_message:
            the_message.set(step.text, 0, 0, 0, step.portrait);
            ending.step++;
            break;
        case fade_picture_in:
            ending.fade += fade_speed;
            if (ending.fade > 254) {
                ending.fade = 255;
                ending.step++;
            }
            break;
        case fade_picture_out:
            ending.fade -= fade_speed;
            if (ending.fade < 1) {
                ending.fade = 0;
                ending.step++;
            }
            break;
        case end_dialogue:
            ending.done = -1;
            break;
        }
    }
    the_message.calculate();
}

void draw_ending(const ending_state &ending)
{
    clear_to_color(buffer, makecol(0, 0, 0));
    BITMAP *picture = entry_bitmap(ending_picture);
    const int idle = !the_message.active_state();
    // A fade row acts (and shows its fade) only once the box is idle; until then the picture stands
    // as the rows before left it.
    if (fades_picture(ending_steps[ending.step]) && idle) {
        set_trans_blender(255, 255, 255, ending.fade);
        draw_trans_sprite(buffer, picture, 0, 0);
        set_trans_blender(0, 0, 0, 0);
    } else if (picture_stands(ending.step)) {
        blit(picture, buffer, 0, 0, 0, 0, 640, 480);
    }
    the_message.draw();
}

void ending_screen()
{
    ending_state ending;
    start_ending();
    run_modal_screen(ending, ending.done, ending_tick, draw_ending);
    the_message.deactivate();
}
