// The boxes of both programs: the frame of eight pieces round a box or the map-name plate, the
// colour a box is filled with, its text, its buttons and the Yes/No box built of them.
#pragma once
#include <allegro.h>

// The colour every box and the map-name plate are filled with.
int box_fill_colour();

// Draws the frame into target round the w x h box whose top-left corner is (x, y): each edge piece
// stretched along its side, just outside it, then the four corner pieces as sprites outside the
// corners. The box itself is left as it is, for its owner to fill. A piece missing from the data
// file is left out.
void draw_box_frame(BITMAP *target, int x, int y, int w, int h);
// The pixels the frame adds to a box's width: its left and right pieces.
int box_frame_side_widths();

// The font of the boxes' texts and labels: the list font, or Allegro's own where the system file
// holds none.
FONT *box_text_font();

// One line of a box's text, centred across the box, `y` pixels below its top.
struct box_line {
    const char *text;
    int y;
};

// Draws a w x h box centred on (centre_x, centre_y) into target: filled with the box colour, its
// lines written in white, then framed. The box is built in a bitmap of its own; when that cannot
// be made the program ends with its message.
void draw_text_box(BITMAP *target, int centre_x, int centre_y, int w, int h, const box_line *lines, int count);

// A box button with its left edge at x and its top at y, lit or not, its label centred on it.
void draw_box_button(BITMAP *target, int x, int y, const char *label, int lit);
// The width of a box button.
int box_button_width();

// A text box with "Yes" and "No" on the line 50 pixels above its bottom, a quarter of its width
// left and right of its middle; "Yes" is lit when `yes_chosen`, "No" otherwise.
void draw_yes_no_box(BITMAP *target, int centre_x, int centre_y, int w, int h, const box_line *lines, int count,
                     int yes_chosen);
