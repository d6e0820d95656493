// The palette of plain tiles with its pages, the tool buttons and their labels.
#include "tile_picker.h"
#include <algorithm>
#include "datafiles.h"
#include "map_format.h"

int last_tile_position = 0;
// Index of the first palette cell on the current page. It starts at 0 and only the arrows move it,
// always by palette_page_size, so it stays a multiple of the page size.
int tile_page = 0;
// Index into tile_images of the plain tile in use. select_no_tool puts it back to 0.
int selected_tile = 0;
// Column and row on the page of the last cell clicked, used for the red frame. A page turn leaves
// it unchanged, so the frame stays on the same cell position of the new page.
tile_coords selected_tile_coords = {0, 0};
// The tool in use: tool_tile for plain tiles, otherwise the tool value of one row of tools.
int special_tile_selected = 0;
// Nonzero (-1) while the teleport tool removes instead of places. It is set only when the teleport
// tool is in use, and clicking the teleport tool again clears it.
int teleport_delete = 0;

// The arrows sit at (0, 480) and (64, 480), and the 32-pixel preview of the current tile or tool
// is drawn between them at x 32.
vek_button l_arrow, r_arrow;
vek_button b_blocked_tile, b_blocked_still, b_blocked_crouch, b_blocked_up, b_win_tile, b_start_tile,
    b_delete_tile, b_teleport, b_build_up, b_build_still, b_build_crouch, b_build_break, b_tunnel_h,
    b_tunnel_v;

namespace {

// One row per tool. It ties the button to the value stored in special_tile_selected, to its images
// for the button and the preview, and to the block code it writes.
struct tool_button {
    vek_button *button;
    int x;                 // on the line y 520
    int tool;
    image_entry image;
    image_entry highlighted_image; // the image itself where it serves every state
    int code;              // block code written, 0 for none
    // The preview between the arrows is drawn with masked_blit instead of blit, so the image's
    // transparent pixels are left undrawn.
    bool masked_preview;
};

const int tool_line_y = 520;
const int tool_spacing = 50; // from one tool button to the next
// The label's left edge, counted from its button's x, for labels narrow enough to fit before the
// next button.
const int tool_label_offset = 32;

// In drawing order (by x).
const tool_button tools[] = {
    {&b_blocked_tile, 0, tool_blocked_tile, no_building_image, no_building_image, blocked_tile, false},
    {&b_blocked_still, 50, tool_blocked_still, no_standing_block_image, no_standing_block_image, blocked_still,
     false},
    {&b_blocked_crouch, 100, tool_blocked_crouch, no_down_block_image, no_down_block_image, blocked_crouch, false},
    {&b_blocked_up, 150, tool_blocked_up, no_up_block_image, no_up_block_image, blocked_up, false},
    {&b_win_tile, 200, tool_exit, exit_marker, exit_marker, 0, false},
    {&b_start_tile, 250, tool_start, start_marker, start_marker, 0, false},
    {&b_delete_tile, 300, tool_delete, delete_tool_image, delete_tool_lit_image, 0, false},
    {&b_teleport, 350, tool_teleport, teleport_marker, teleport_marker, 0, true},
    {&b_build_up, 400, tool_build_up, up_block_image, up_block_image, build_up, true},
    {&b_build_still, 450, tool_build_still, standing_block_image, standing_block_image, build_still, true},
    {&b_build_crouch, 500, tool_build_crouch, down_block_image, down_block_image, build_crouch, true},
    {&b_build_break, 550, tool_build_break, crumbling_block_image, crumbling_block_image, build_break, true},
    {&b_tunnel_h, 600, tool_tunnel_h, tunnel_h_image, tunnel_h_image, tunnel_h, true},
    {&b_tunnel_v, 650, tool_tunnel_v, tunnel_v_image, tunnel_v_image, tunnel_v, true},
};

// Indices into `tools` in the order their clicks are served.
const int click_order[] = {0, 4, 5, 6, 1, 3, 2, 7, 8, 9, 10, 11, 12, 13};

// Linear search of the table. Values not in it, such as tool_tile, give nullptr, so
// show_tile_picker then draws no tool preview.
const tool_button *find_tool(int tool)
{
    for (const tool_button &t : tools)
        if (t.tool == tool)
            return &t;
    return nullptr;
}

void select_no_tool()
{
    special_tile_selected = tool_tile;
    selected_tile = 0;
}

// The teleport button cycles place, remove, off. Every other button toggles: clicking the tool
// already in use goes back to plain tiles, and clicking another tool switches to it.
void click_tool(const tool_button &t)
{
    if (t.tool == tool_teleport) {
        // Three ways round: place, remove, off.
        if (special_tile_selected != tool_teleport) {
            special_tile_selected = tool_teleport;
            teleport_delete = 0;
        } else if (!teleport_delete) {
            teleport_delete = -1;
        } else {
            select_no_tool();
        }
        return;
    }
    if (special_tile_selected == t.tool)
        select_no_tool();
    else
        special_tile_selected = t.tool;
}

// "--" marks a tool not in use. The teleport tool in remove mode reads "Del", and any other tool
// in use reads "On".
const char *tool_label(const tool_button &t)
{
    if (special_tile_selected != t.tool)
        return "--";
    if (t.tool == tool_teleport && teleport_delete)
        return "Del";
    return "On";
}

} // namespace

// Gives 0 both for values not in the table and for the markers that write no block (exit, start,
// delete, teleport).
int block_code_of_tool(int tool)
{
    const tool_button *t = find_tool(tool);
    return t ? t->code : 0;
}

// Code 0 is skipped, so the markers without a block are never returned, and -1 means no tool
// writes this code. Were two rows to share a code, the first in table order would win.
int tool_of_block_code(int code)
{
    for (const tool_button &t : tools)
        if (t.code != 0 && t.code == code)
            return t.tool;
    return -1;
}

void init_tile_picker()
{
    // Palette indices are shown and picked only below this value, so the last entry of the tile
    // file never appears in the palette.
    last_tile_position = datafile_count(d_tiles) - 1;

    BITMAP *left = entry_bitmap(left_button), *left_lit = entry_bitmap(left_lit_button);
    BITMAP *right = entry_bitmap(right_button), *right_lit = entry_bitmap(right_lit_button);
    l_arrow.initialize(left_lit, left_lit, left, nullptr, nullptr, nullptr, 0, 0);
    l_arrow.set_coords(0, 480);
    r_arrow.initialize(right_lit, right_lit, right, nullptr, nullptr, nullptr, 0, 0);
    r_arrow.set_coords(64, 480);

    // Each tool button gets its lit image for the first two images and its plain one third, like
    // the arrows, and is placed on the tool line at its table x.
    for (const tool_button &t : tools) {
        BITMAP *image = entry_bitmap(t.image);
        BITMAP *lit = entry_bitmap(t.highlighted_image);
        t.button->initialize(lit, lit, image, nullptr, nullptr, nullptr, 0, 0);
        t.button->set_coords(t.x, tool_line_y);
    }
}

void poll_tile_picker_buttons()
{
    l_arrow.poll();
    r_arrow.poll();
    for (const tool_button &t : tools)
        t.button->poll();
}

void process_tile_picker()
{
    if (r_arrow.is_clicked()) {
        // The next page exists only when the file holds every index of this one.
        if (datafile_count(d_tiles) >= tile_page + palette_page_size)
            tile_page += palette_page_size;
    }
    if (l_arrow.is_clicked()) {
        if (tile_page != 0)
            tile_page -= palette_page_size;
    }

    // The button is tested as held, not as a fresh press, so dragging across the grid keeps
    // reselecting. Only the grid area at the screen's top-left counts.
    if ((mouse_b & 1) && mouse_x >= 0 && mouse_x < palette_columns * 32 && mouse_y >= 0 &&
        mouse_y < palette_rows * 32) {
        const int column = mouse_x / 32, row = mouse_y / 32;
        // With, say, 10 columns on page 0, a press at (70, 40) gives column 2, row 1 and index 12.
        const int index = tile_page + palette_columns * row + column;
        // Cells at or past the end of the palette are ignored, leaving the current selection as it
        // was.
        if (index < last_tile_position) {
            special_tile_selected = tool_tile;
            selected_tile = index;
            selected_tile_coords = {column, row};
        }
    }

    // Buttons are served in click_order, not by x; if several report a click in one call, each
    // click_tool runs in turn and the last one decides.
    for (int i : click_order)
        if (tools[i].button->is_clicked())
            click_tool(tools[i]);
}

void show_tile_picker(BITMAP *target)
{
    for (int i = 0; i < palette_page_size; i++) {
        const int index = tile_page + i;
        // The remaining cells of a short last page are left as the target already holds them.
        if (index >= last_tile_position)
            break;
        // at() throws for an index past tile_images, and a null bitmap is skipped.
        if (BITMAP *tile = entry_bitmap(tile_images.at(index)))
            blit(tile, target, 0, 0, 32 * (i % palette_columns), 32 * (i / palette_columns), 32, 32);
    }

    if (special_tile_selected == tool_tile) {
        const int c = selected_tile_coords.x, r = selected_tile_coords.y;
        const int red = makecol(255, 0, 0);
        // Three nested one-pixel rectangles make a frame three pixels thick, drawn from the cell's
        // edge inward.
        rect(target, 32 * c, 32 * r, 32 * c + 32, 32 * r + 32, red);
        rect(target, 32 * c + 1, 32 * r + 1, 32 * c + 31, 32 * r + 31, red);
        rect(target, 32 * c + 2, 32 * r + 2, 32 * c + 30, 32 * r + 30, red);
    }

    l_arrow.draw_button(target);
    if (special_tile_selected == tool_tile) {
        if (BITMAP *tile = entry_bitmap(tile_images.at(selected_tile)))
            blit(tile, target, 0, 0, 32, 480, 32, 32);
    } else if (const tool_button *t = find_tool(special_tile_selected)) {
        if (BITMAP *image = entry_bitmap(t->image)) {
            if (t->masked_preview)
                masked_blit(image, target, 0, 0, 32, 480, 32, 32);
            else
                blit(image, target, 0, 0, 32, 480, 32, 32);
        }
    }
    r_arrow.draw_button(target);

    for (const tool_button &t : tools) {
        t.button->draw_button(target);
        // A label wider than the gap beside its button ("Del") ends where the next button begins,
        // over its own button's free corner, so that the next button never covers it.
        const char *label = tool_label(t);
        // If "Del" measured 24 pixels, min(x + 32, x + 50 - 24) places it at x + 26; a 16-pixel
        // "On" keeps x + 32.
        const int x = std::min(t.x + tool_label_offset, t.x + tool_spacing - text_length(font, label));
        // Background -1 draws the text without filling behind it.
        textout_ex(target, font, label, x, tool_line_y, makecol(0, 0, 0), -1);
    }
}
