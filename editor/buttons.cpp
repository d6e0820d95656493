// The panel buttons: placement, their actions on a click and their drawing with the value texts.
#include "buttons.h"
#include <allegro.h>
#include <cstring>
#include "datafiles.h"
#include "do_drawing.h"
#include "do_logic.h"
#include "input_dialog.h"
#include "map.h"
#include "save_load_map.h"
#include "tile_picker.h"

// Every panel button is a global, so init_buttons must run before poll_buttons, check_buttons or
// draw_buttons touch them.
vek_button b_save, b_load, b_name_level, b_next, b_level_set, b_last_level, b_layer;
vek_button b_bg_l, b_bg_r, b_x_vel_l, b_x_vel_r, b_y_vel_l, b_y_vel_r;

namespace {

// One row of the panel: the button it sets up, where it sits on the screen, and the image it shows
// normally and when lit.
struct panel_button {
    vek_button *button;
    int x, y;
    image_entry normal_image, highlighted_image;
};

// init_buttons and poll_buttons both walk this table, and every button that actions or
// draw_buttons uses is listed here, so each one is placed and polled before it is asked about.
const panel_button panel[] = {
    {&b_save, 0, 568, save_button, save_lit_button},
    {&b_load, 64, 568, load_button, load_lit_button},
    {&b_name_level, 128, 568, name_button, name_lit_button},
    {&b_next, 192, 568, next_button, next_lit_button},
    {&b_level_set, 256, 568, level_set_button, level_set_lit_button},
    {&b_last_level, 735, 568, end_button, end_lit_button},
    {&b_layer, 160, 485, layer_button, layer_lit_button},
    {&b_bg_l, 285, 485, left_button, left_lit_button},
    {&b_bg_r, 317, 485, right_button, right_lit_button},
    {&b_x_vel_l, 435, 485, small_left_button, small_left_lit_button},
    {&b_x_vel_r, 467, 485, small_right_button, small_right_lit_button},
    {&b_y_vel_l, 435, 501, small_left_button, small_left_lit_button},
    {&b_y_vel_r, 467, 501, small_right_button, small_right_lit_button},
};

void mark_last_level()
{
    // strcpy writes four bytes, "end" and its terminator, so next_map must hold at least four
    // chars.
    std::strcpy(the_map.next_map, "end");
}

void toggle_layer()
{
    // This flips between 0 and -1; any nonzero value makes edited_layer pick the trans layer and
    // makes draw_buttons show "Tran".
    trans_layer_active = trans_layer_active ? 0 : -1;
}

void run_save()
{
    save_map();
    key_esc_down = -1;
}

void run_load()
{
    load_map();
    key_esc_down = -1;
}

void run_next()
{
    key_esc_down = -1;
    next_map();
}

void run_level_set()
{
    // Empties Allegro's key buffer first, so keys typed before the click are not left for the
    // loader to read.
    clear_keybuf();
    level_set_loader();
    key_esc_down = -1;
}

void run_name()
{
    clear_keybuf();
    edit_map_name();
    key_esc_down = -1;
}

// Pairs a button with the function that check_buttons runs when that button reports a click.
struct button_action {
    vek_button *button;
    void (*action)();
};

// The order in which clicks are asked for and served.
const button_action actions[] = {
    {&b_save, run_save},
    {&b_load, run_load},
    {&b_next, run_next},
    {&b_level_set, run_level_set},
    {&b_layer, toggle_layer},
    {&b_bg_r, background_up},
    {&b_bg_l, background_down},
    {&b_x_vel_r, x_velocity_up},
    {&b_x_vel_l, x_velocity_down},
    {&b_y_vel_r, y_velocity_up},
    {&b_y_vel_l, y_velocity_down},
    {&b_name_level, run_name},
    {&b_last_level, mark_last_level},
};

void panel_text(int x, int y, const char *format, int a = 0, int b = 0)
{
    // Draws white text on colour 1. a and b are always passed, and a format that uses fewer of
    // them leaves the rest unread, so "Tran" prints as it stands.
    textprintf_ex(buffer, font, x, y, makecol(255, 255, 255), 1, format, a, b);
}

} // namespace

void background_down()
{
    // Backgrounds run from 0 through bg_dat_end inclusive, and stepping below 0 wraps round: with
    // bg_dat_end 5, going down from 0 gives -1, which becomes 5.
    the_map.background--;
    if (the_map.background < 0)
        the_map.background = bg_dat_end;
}

void background_up()
{
    // Stepping past bg_dat_end wraps to 0: with bg_dat_end 5, going up from 5 gives 6, which
    // becomes 0.
    the_map.background++;
    if (the_map.background > bg_dat_end)
        the_map.background = 0;
}

// Setting one speed clears the other: a map scrolls along one axis at most.
void x_velocity_down()
{
    // At the limit nothing changes, and the other axis is not cleared either: with x_velocity
    // already at -max_velocity, y_velocity keeps its value.
    if (the_map.x_velocity > -max_velocity) {
        the_map.x_velocity--;
        the_map.y_velocity = 0;
    }
}

void x_velocity_up()
{
    if (the_map.x_velocity < max_velocity) {
        the_map.x_velocity++;
        the_map.y_velocity = 0;
    }
}

void y_velocity_down()
{
    if (the_map.y_velocity > -max_velocity) {
        the_map.y_velocity--;
        the_map.x_velocity = 0;
    }
}

void y_velocity_up()
{
    if (the_map.y_velocity < max_velocity) {
        the_map.y_velocity++;
        the_map.x_velocity = 0;
    }
}

void init_buttons()
{
    for (const panel_button &p : panel) {
        BITMAP *normal = entry_bitmap(p.normal_image);
        BITMAP *highlighted = entry_bitmap(p.highlighted_image);
        p.button->initialize(highlighted, highlighted, normal, nullptr, nullptr, nullptr, 0, 0);
        p.button->set_coords(p.x, p.y);
    }
}

void poll_buttons()
{
    // The tile picker's buttons are polled here too, so one call per frame keeps all of them
    // current.
    for (const panel_button &p : panel)
        p.button->poll();
    poll_tile_picker_buttons();
}

void check_buttons()
{
    // Every button that reports a click runs its action in this pass, in the order of actions: if
    // save and end are both clicked, the map is saved before next_map becomes "end".
    for (const button_action &a : actions)
        if (a.button->is_clicked())
            a.action();
}

void draw_buttons()
{
    b_save.draw_button(buffer);
    b_load.draw_button(buffer);
    b_next.draw_button(buffer);
    b_level_set.draw_button(buffer);
    b_name_level.draw_button(buffer);
    b_layer.draw_button(buffer);
    // Each value text is drawn straight after its buttons, onto the same buffer.
    panel_text(225, 485, trans_layer_active ? "Tran" : "Norm");
    b_bg_l.draw_button(buffer);
    b_bg_r.draw_button(buffer);
    // With background 0 and bg_dat_end 5 this prints "BG:0/5", and the line below adds "Stars".
    panel_text(349, 485, "BG:%d/%d", the_map.background, bg_dat_end);
    if (the_map.background == 0)
        panel_text(349, 495, "Stars");
    b_x_vel_l.draw_button(buffer);
    b_x_vel_r.draw_button(buffer);
    panel_text(499, 487, "X-Velocity:%d", the_map.x_velocity);
    b_y_vel_l.draw_button(buffer);
    b_y_vel_r.draw_button(buffer);
    panel_text(499, 504, "Y-Velocity:%d", the_map.y_velocity);
    b_last_level.draw_button(buffer);
}
