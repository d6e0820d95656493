// What a failure says: a message in Allegro's message box, and the ends of a failure a program cannot go on from.
#include "text_mode_message.h"
#include <allegro.h>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include "graphics_mode.h"

namespace {

// As much as Allegro's message box shows.
const int message_size = 4096;

enum class screen_then { kept, text_mode };

void show_formatted(screen_then screen, const char *format, std::va_list arguments)
{
    char text[message_size];
    std::vsnprintf(text, sizeof(text), format, arguments);
    if (screen == screen_then::text_mode)
        the_screen_mode_calls.set_mode(GFX_TEXT, 0, 0, 0, 0);
    the_screen_mode_calls.report(text);
}

} // namespace

void show_message(const char *format, ...)
{
    std::va_list arguments;
    va_start(arguments, format);
    show_formatted(screen_then::kept, format, arguments);
    va_end(arguments);
}

void show_in_text_mode(const char *format, ...)
{
    std::va_list arguments;
    va_start(arguments, format);
    show_formatted(screen_then::text_mode, format, arguments);
    va_end(arguments);
}

void quit_with_message(const char *format, ...)
{
    std::va_list arguments;
    va_start(arguments, format);
    show_formatted(screen_then::text_mode, format, arguments);
    va_end(arguments);
    game_quit();
}

void exit_with_message(const char *format, ...)
{
    std::va_list arguments;
    va_start(arguments, format);
    show_formatted(screen_then::text_mode, format, arguments);
    va_end(arguments);
    std::exit(1);
}
