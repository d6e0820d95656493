// Block creation, destruction and crumbling animations: their list, their ticks and their drawing.
#include "building_block.h"
#include "datafiles.h"

// Every creation, destruction and crumbling animation still running. animate erases its own entry
// by index, so a loop over the list must not step past the erased slot.
std::vector<build_block_anim> the_build_block_anim;

int up_create_frames = 0;
int up_destroy_frames = 0;
int still_create_frames = 0;
int still_destroy_frames = 0;
int crouch_create_frames = 0;
int crouch_destroy_frames = 0;
int break_frames = 0;

namespace {

// Pairs each frame-count global with the strip image it is measured from.
struct strip_count {
    int *frames;
    image_entry strip;
};

const strip_count strip_counts[] = {
    {&up_create_frames, up_create_strip},         {&up_destroy_frames, up_destroy_strip},
    {&still_create_frames, standing_create_strip}, {&still_destroy_frames, standing_destroy_strip},
    {&crouch_create_frames, down_create_strip},   {&crouch_destroy_frames, down_destroy_strip},
    {&break_frames, crumbling_break_strip},
};

} // namespace

void initialize_building_blocks()
{
    for (const strip_count &s : strip_counts)
        *s.frames = entry_bitmap(s.strip)->w / 32;
}

void build_block_anim::initialize(BITMAP *strip_, int delay_, int frames, int x_, int y_)
{
    strip = strip_;
    delay = delay_;
    frame_count = frames;
    x = x_;
    y = y_;
}

// Each frame lasts delay calls before frame advances. position must be this record's own index in
// the_build_block_anim, since that is the entry erased once frame reaches frame_count.
void build_block_anim::animate(int position)
{
    tick++;
    if (tick >= delay) {
        frame++;
        tick = 0;
    }
    // Erasing destroys this record, so it is the very last thing done here.
    if (frame >= frame_count)
        the_build_block_anim.erase(the_build_block_anim.begin() + position);
}

void build_block_anim::do_draw(BITMAP *target)
{
    // Frame n is read from strip column n * 32 and drawn at tile cell (x, y) in pixels.
    if (strip)
        masked_blit(strip, target, frame * 32, 0, x * 32, y * 32, 32, 32);
}
