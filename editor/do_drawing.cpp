// The editor's frame: backdrop, panel, map field, palette, the texts and the quit confirmation box.
#include "do_drawing.h"
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include "box_frame.h"
#include "buttons.h"
#include "datafiles.h"
#include "do_logic.h"
#include "game_quit.h"
#include "map.h"
#include "tile_picker.h"

// Draws the editor's frames off-screen. draw_frame paints the backdrop, the buttons and the map
// field, with the grid when it is switched on, into field_buffer, copies that into buffer at x
// 160, then adds the tile picker, the map's texts, any prompt and the quit box. do_drawing then
// copies buffer to the screen with the pointer in it. Both bitmaps must exist before the first
// frame.
BITMAP *buffer = nullptr;
BITMAP *field_buffer = nullptr;

namespace {

// The quit box.
const int box_w = 300, box_h = 100;

void white_text(int x, int y, const char *format, const char *value)
{
    textprintf_ex(buffer, font, x, y, makecol(255, 255, 255), 1, format, value);
}

// Writes `label` and `value` at (x, y) so that the line ends before x `right`: a value too long
// keeps its beginning and its end, joined by "...".
void fitted_white_text(int x, int y, int right, const char *label, const char *value)
{
    const std::string whole = std::string(label) + value;
    std::string line = whole;
    const std::size_t length = std::strlen(value);
    // Each pass keeps one fewer character of the value and splits the rest, the larger half first.
    // With kept 9 that is head 5 and tail 4: the first 5 characters, "...", then the last 4. At
    // kept 0 only the label and "..." are left.
    for (std::size_t kept = length; text_length(font, line.c_str()) > right - x && kept > 0; kept--) {
        const std::size_t head = (kept + 1) / 2, tail = kept - head;
        line = std::string(label) + std::string(value, head) + "..." + std::string(value + length - tail);
    }
    textout_ex(buffer, font, line.c_str(), x, y, makecol(255, 255, 255), 1);
}

void draw_grid_lines()
{
    const int red = makecol(255, 0, 0);
    // Lines fall at multiples of cell_size, so the field's left and top edges get a line and its
    // right and bottom edges do not.
    for (int r = 0; r < map_height; r++)
        hline(field_buffer, 0, r * cell_size, map_width * cell_size, red);
    for (int c = 0; c < map_width; c++)
        vline(field_buffer, c * cell_size, 0, map_height * cell_size, red);
}

void draw_confirm_box()
{
    const box_line question = {"Are You Sure?", 5};
    draw_yes_no_box(buffer, buffer->w / 2, buffer->h / 2, box_w, box_h, &question, 1, confirm_selection == 1);
}

const char *hidden_layer_text()
{
    if (!draw_block_layer && !draw_trans_layer)
        return "Hidden Layer: BOTH";
    if (!draw_block_layer)
        return "Hidden Layer: BLOCK";
    if (!draw_trans_layer)
        return "Hidden Layer: TRANS";
    // Both layers shown: no text.
    return nullptr;
}

} // namespace

void draw_frame(int prompt)
{
    clear_to_color(buffer, 0);
    clear_to_color(field_buffer, makecol(255, 100, 100));
    if (BITMAP *backdrop = entry_bitmap(editor_backdrop))
        blit(backdrop, buffer, 0, 0, 0, 0, backdrop->w, backdrop->h);

    draw_buttons();

    the_map.draw(field_buffer);
    if (draw_grid)
        draw_grid_lines();
    blit(field_buffer, buffer, 0, 0, 160, 0, field_buffer->w, field_buffer->h);

    show_tile_picker(buffer);

    white_text(0, 558, "Map Name: %s", the_map.name);
    // Both lines end before the End button beside them.
    fitted_white_text(384, 580, b_last_level.x, "Current Map: ", the_map.file_name);
    fitted_white_text(384, 590, b_last_level.x, "Next Map   : ", the_map.next_map);

    if (prompt == 1)
        textout_ex(buffer, font, "Use RIGHT mouse button to select the teleport desitnation", 160, 470,
                   makecol(255, 255, 255), 1);
    // Drawn at the prompt's place and after it, so a hidden-layer note covers the teleport prompt.
    if (const char *hidden = hidden_layer_text())
        textout_ex(buffer, font, hidden, 160, 470, makecol(255, 255, 255), 1);

    if (confirm)
        draw_confirm_box();
}

void do_drawing(int prompt)
{
    acquire_screen();
    draw_frame(prompt);
    // The pointer is drawn into buffer so that it goes out in the same copy, then taken off before
    // the screen is released.
    show_mouse(buffer);
    // buffer was made at the screen's size.
    blit(buffer, screen, 0, 0, 0, 0, buffer->w, buffer->h);
    show_mouse(nullptr);
    release_screen();
}

void pause_after_frame()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}
