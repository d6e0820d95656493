// The field under the mouse: painting, special blocks, start, exit, teleports and the pick-up.
#include "check_mouse.h"
#include <allegro.h>
#include "buttons.h"
#include "do_drawing.h"
#include "do_logic.h"
#include "map.h"
#include "tile_picker.h"
#include "timer.h"

namespace {

// Columns at or left of this x are not part of the field, so pointer_field_cell turns them away.
const int field_left = 160;

// Returns a reference to the whole array of the chosen layer, so writes through it go straight
// into the map.
int (&edited_layer())[map_width][map_height]
{
    return trans_layer_active ? the_map.trans_layer : the_map.block_layer;
}

bool is_teleport_source(int cx, int cy)
{
    for (const teleport &t : the_map.teleports)
        if (t.src_x == cx && t.src_y == cy)
            return true;
    return false;
}

void remove_teleport_at(int cx, int cy)
{
    // Only the first teleport with this source is removed, and teleport_count drops with it.
    if (the_map.teleports.empty())
        return;
    for (auto it = the_map.teleports.begin(); it != the_map.teleports.end(); ++it) {
        if (it->src_x == cx && it->src_y == cy) {
            the_map.teleports.erase(it);
            the_map.teleport_count--;
            return;
        }
    }
}

void place_or_remove_teleport(int cx, int cy)
{
    // Teleports only go on cells whose block layer is empty; with teleport_delete set, a click
    // removes the teleport here instead of adding one.
    if (the_map.block_layer[cx][cy] != empty_cell)
        return;
    if (teleport_delete) {
        remove_teleport_at(cx, cy);
        return;
    }
    if (is_teleport_source(cx, cy))
        return;
    begin_teleport(cx, cy);
    // begin_teleport has pushed an entry that holds only a source. The editor keeps drawing until
    // the right button is held over a field cell, and then finish_teleport fills in the
    // destination and counts the entry.
    while (!teleport_wait_tick()) {
        do_drawing(1);
        the_wait_pause();
    }
    finish_teleport();
}

// Start and exit never hold a block; their trans tiles stay.
void clear_start_and_exit()
{
    if (cell_on_field(the_map.start_x, the_map.start_y))
        the_map.block_layer[the_map.start_x][the_map.start_y] = empty_cell;
    if (cell_on_field(the_map.exit_x, the_map.exit_y))
        the_map.block_layer[the_map.exit_x][the_map.exit_y] = empty_cell;
}

} // namespace

bool pointer_field_cell(int &cx, int &cy)
{
    // x must be greater than field_left: mouse_x = field_left + 2*cell_size + 1 gives cx 2. cx and
    // cy are written before cell_on_field decides.
    if (mouse_x <= field_left || mouse_y >= map_height * cell_size || mouse_y < 0)
        return false;
    cx = (mouse_x - field_left) / cell_size;
    cy = mouse_y / cell_size;
    return cell_on_field(cx, cy);
}

void use_tool_on_cell(int cx, int cy)
{
    switch (special_tile_selected) {
    case tool_tile:
        edited_layer()[cx][cy] = selected_tile;
        break;
    case tool_delete:
        edited_layer()[cx][cy] = empty_cell;
        break;
    case tool_start:
        // Start and exit go only on cells with no block.
        if (the_map.block_layer[cx][cy] == empty_cell) {
            the_map.start_x = cx;
            the_map.start_y = cy;
        }
        break;
    case tool_exit:
        if (the_map.block_layer[cx][cy] == empty_cell) {
            the_map.exit_x = cx;
            the_map.exit_y = cy;
        }
        break;
    case tool_teleport:
        place_or_remove_teleport(cx, cy);
        break;
    default:
        // Special blocks always go into the block layer, whichever layer is edited.
        if (int code = block_code_of_tool(special_tile_selected))
            the_map.block_layer[cx][cy] = code;
        break;
    }
    // Runs after every tool, so a block painted over the start or the exit is taken out again.
    clear_start_and_exit();
}

void pick_from_cell(int cx, int cy)
{
    const int block = the_map.block_layer[cx][cy];
    const int picked = tool_of_block_code(block);
    // The first match wins: a special block other than a tunnel, then start, exit, an empty block
    // in the normal layer, a tunnel, and then the tile itself. A tunnel on the start cell
    // therefore picks tool_start.
    if (picked >= 0 && block != tunnel_h && block != tunnel_v) {
        special_tile_selected = picked;
    } else if (cx == the_map.start_x && cy == the_map.start_y) {
        special_tile_selected = tool_start;
    } else if (cx == the_map.exit_x && cy == the_map.exit_y) {
        special_tile_selected = tool_exit;
    } else if (block == empty_cell && !trans_layer_active) {
        special_tile_selected = tool_delete;
    } else if (block == tunnel_h || block == tunnel_v) {
        special_tile_selected = picked;
    } else if (!trans_layer_active) {
        special_tile_selected = tool_tile;
        selected_tile = block;
    } else {
        const int trans = the_map.trans_layer[cx][cy];
        // A negative trans value is treated as no tile, so it picks the delete tool.
        if (trans >= 0) {
            special_tile_selected = tool_tile;
            selected_tile = trans;
        } else {
            special_tile_selected = tool_delete;
        }
    }
}

void begin_teleport(int cx, int cy)
{
    teleport t;
    t.src_x = cx;
    t.src_y = cy;
    the_map.teleports.push_back(t);
}

bool teleport_wait_tick()
{
    speed_counter = 0;
    int cx, cy;
    // Returns true only while the right button is held with the pointer over a field cell;
    // speed_counter is zeroed on each call.
    return (mouse_b & 2) && pointer_field_cell(cx, cy);
}

void finish_teleport()
{
    int cx = 0, cy = 0;
    pointer_field_cell(cx, cy);
    teleport &t = the_map.teleports.back();
    t.dst_x = cx;
    t.dst_y = cy;
    the_map.teleport_count++;
    speed_counter = 0;
}

void check_mouse()
{
    // The tile picker and the buttons are served before the field, each time check_mouse runs.
    process_tile_picker();
    check_buttons();

    int cx, cy;
    if (!pointer_field_cell(cx, cy))
        return;
    // The tool is applied on every call while the left button is held, so dragging paints each
    // cell the pointer passes.
    if (mouse_b & 1)
        use_tool_on_cell(cx, cy);
    // The pointer may have moved while a teleport's destination was awaited: pick from where it is.
    if ((mouse_b & 2) && pointer_field_cell(cx, cy))
        pick_from_cell(cx, cy);
}
