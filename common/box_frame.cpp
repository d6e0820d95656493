// The boxes of both programs, drawn from the system data file's frame pieces, buttons and list font.
#include "box_frame.h"
#include "datafile_entries.h"
#include "text_mode_message.h"

namespace {

// Draws the whole piece scaled to w x h at (x, y). A null piece, one missing from the data file,
// draws nothing, so a frame short of a piece is still drawn without it.
void stretch_piece(BITMAP *target, BITMAP *piece, int x, int y, int w, int h)
{
    if (piece)
        stretch_blit(piece, target, 0, 0, piece->w, piece->h, x, y, w, h);
}

void corner_piece(BITMAP *target, BITMAP *piece, int x, int y)
{
    if (piece)
        draw_sprite(target, piece, x, y);
}

// A missing piece measures 0, so offsets such as x - width_of(left) fall on the box edge instead
// of reading through null.
int width_of(BITMAP *piece)
{
    return piece ? piece->w : 0;
}

int height_of(BITMAP *piece)
{
    return piece ? piece->h : 0;
}

} // namespace

int box_fill_colour()
{
    return makecol(141, 147, 197);
}

void draw_box_frame(BITMAP *target, int x, int y, int w, int h)
{
    BITMAP *left = entry_bitmap(frame_left_edge), *right = entry_bitmap(frame_right_edge);
    BITMAP *top = entry_bitmap(frame_top_edge), *bottom = entry_bitmap(frame_bottom_edge);
    BITMAP *top_left = entry_bitmap(frame_top_left), *top_right = entry_bitmap(frame_top_right);
    BITMAP *bottom_left = entry_bitmap(frame_bottom_left), *bottom_right = entry_bitmap(frame_bottom_right);
    // Each edge lies just outside the box. With a left piece 8 wide and the box at x = 100, the
    // left edge covers columns 92 to 99 over the box's full height h.
    stretch_piece(target, left, x - width_of(left), y, width_of(left), h);
    stretch_piece(target, right, x + w, y, width_of(right), h);
    stretch_piece(target, top, x, y - height_of(top), w, height_of(top));
    stretch_piece(target, bottom, x, y + h, w, height_of(bottom));
    // The corners fill the squares diagonally outside the box that the edges leave open.
    corner_piece(target, top_left, x - width_of(top_left), y - height_of(top_left));
    corner_piece(target, bottom_left, x - width_of(bottom_left), y + h);
    corner_piece(target, top_right, x + w, y - height_of(top_right));
    corner_piece(target, bottom_right, x + w, y + h);
}

int box_frame_side_widths()
{
    return width_of(entry_bitmap(frame_left_edge)) + width_of(entry_bitmap(frame_right_edge));
}

FONT *box_text_font()
{
    // Falls back to Allegro's global font when the system file holds no list font, so callers
    // always get a font to measure and draw with.
    FONT *list = entry_font(list_font);
    return list ? list : font;
}

void draw_text_box(BITMAP *target, int centre_x, int centre_y, int w, int h, const box_line *lines, int count)
{
    BITMAP *box = create_bitmap(w, h);
    if (!box)
        quit_with_message("Could not create confirmation\nwindow bitmap!");
    // The top-left corner comes from the centre. For a centre of (320, 240) and a 300 x 150 box it
    // is (170, 165).
    const int x = centre_x - w / 2, y = centre_y - h / 2;
    clear_to_color(box, box_fill_colour());
    FONT *f = box_text_font();
    // Each line is centred in the box's own coordinates: with w = 300 and a text 120 wide it
    // starts at x = 90. A background of -1 leaves the fill showing behind the glyphs.
    for (int i = 0; i < count; i++)
        textout_ex(box, f, lines[i].text, w / 2 - text_length(f, lines[i].text) / 2, lines[i].y,
                   makecol(255, 255, 255), -1);
    draw_box_frame(target, x, y, w, h);
    blit(box, target, 0, 0, x, y, w, h);
    destroy_bitmap(box);
}

// Both buttons take their measure from the lit one.
void draw_box_button(BITMAP *target, int x, int y, const char *label, int lit)
{
    if (BITMAP *button = entry_bitmap(lit ? box_button_lit_image : box_button_image))
        draw_sprite(target, button, x, y);
    // The label is centred on the lit image's size even when the unlit image is drawn, so both
    // states place the text alike.
    BITMAP *size = entry_bitmap(box_button_lit_image);
    FONT *f = box_text_font();
    textout_ex(target, f, label, x + width_of(size) / 2 - text_length(f, label) / 2,
               y + height_of(size) / 2 - text_height(f) / 2, makecol(255, 255, 255), -1);
}

int box_button_width()
{
    return width_of(entry_bitmap(box_button_lit_image));
}

void draw_yes_no_box(BITMAP *target, int centre_x, int centre_y, int w, int h, const box_line *lines, int count,
                     int yes_chosen)
{
    draw_text_box(target, centre_x, centre_y, w, h, lines, count);
    const int half_button = box_button_width() / 2;
    // The row sits 50 pixels above the box's bottom. With centre_y = 240 and h = 150 that is 165 +
    // 100 = 215.
    const int button_y = centre_y - h / 2 + h - 50;
    // The buttons are centred on the quarter points. With centre_x = 320 and w = 300, Yes centres
    // on 245 and No on 395; half a button width is taken off each to give its left edge.
    draw_box_button(target, centre_x - w / 4 - half_button, button_y, "Yes", yes_chosen);
    draw_box_button(target, centre_x + w / 4 - half_button, button_y, "No", !yes_chosen);
}
