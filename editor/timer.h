// The editor's logic-step counter and the timer callback that feeds it.
#pragma once
#include <atomic>

// Logic steps owed: +1 every 1/60 s on Allegro's timer thread, taken down by the main loop.
extern std::atomic<int> speed_counter;

void increment_speed_counter();

// The pause between two looks of a wait for the user (for a teleport's destination, for the mouse
// button to come up): pause_after_frame by default. A test stands in its own, to act as the user
// at a known point of the wait instead of by timing.
extern void (*the_wait_pause)();
