// What a failure says: a message in Allegro's message box, and the ends of a failure a program cannot go on from.
#pragma once
#include "shutdown.h"

// What each program says when none of its screen modes can be set, from one text: `before` follows
// "Sorry. ", and `indent` starts the second line (the game's second line starts with a space, the
// editor's does not).
#define NO_GRAPHICS_CARD_TEXT(before, indent) \
    "Sorry. " before "You need at least a \n" indent "15bit or 16bit grahpics card"
inline constexpr char game_no_graphics_card_text[] = NO_GRAPHICS_CARD_TEXT("", " ");
inline constexpr char editor_no_graphics_card_text[] = NO_GRAPHICS_CARD_TEXT("", "");
inline constexpr char editor_start_no_graphics_card_text[] = NO_GRAPHICS_CARD_TEXT("Initialization failed!\n", "");
#undef NO_GRAPHICS_CARD_TEXT

// Shows the message (a printf format) in Allegro's message box over the screen as it is.
void show_message(const char *format, ...) __attribute__((format(printf, 1, 2)));

// Switches to text mode and shows the message in Allegro's message box.
void show_in_text_mode(const char *format, ...) __attribute__((format(printf, 1, 2)));

// show_in_text_mode, then the program's game_quit: the end of a failure once the program has
// started up.
[[noreturn]] void quit_with_message(const char *format, ...) __attribute__((format(printf, 1, 2)));

// show_in_text_mode, then exit(1) at once: the end of a failure at start-up, before anything that
// game_quit frees or writes exists.
[[noreturn]] void exit_with_message(const char *format, ...) __attribute__((format(printf, 1, 2)));
