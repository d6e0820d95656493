// Names from files with bytes that are not valid UTF-8 go through the banner, the save rows, a
// message and a failure message and come back; names in any bytes go through Allegro's conversions,
// listings and opens unchanged, and a letter a font lacks is drawn as its stand-in.
#include <gtest/gtest.h>
#include <allegro.h>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>
#include <algorithm>
#include <unistd.h>
#include "case_names.h"
#include "do_drawing.h"
#include "headless.h"
#include "invalid_utf8.h"
#include "level_set_screen.h"
#include "map.h"
#include "message.h"
#include "plain_text.h"
#include "save_game.h"
#include "save_load_screen.h"
#include "show_map_name.h"
#include "slot_list.h"

namespace {

// What the name goes through, each a run that must come back.
void through_the_banner(const char *name)
{
    std::snprintf(the_map.name, sizeof(the_map.name), "%s", name);
    map_name_pre_init();
    map_name_init();
    clear_bitmap(buffer);
    draw_map_name(buffer);
}

void through_the_save_rows(const char *name)
{
    game_saves.assign(2, save_game_locs());
    for (save_game_locs &save : game_saves) {
        std::snprintf(save.map_name, sizeof(save.map_name), "%s", name);
        std::snprintf(save.level_set_name, sizeof(save.level_set_name), "%s", name);
    }
    const slot_list list = start_slot_list(static_cast<int>(game_saves.size()), 0);
    draw_load_screen(list);
    draw_save_screen(list);
    draw_erase_screen(list);
}

void through_a_message(const char *name)
{
    the_message.initialize();
    const std::string text = std::string(name) + "|" + name;
    the_message.set(text.c_str(), 0, 0, 0, -1);
    // Each frame types one character once the pace allows; a few thousand ticks type it all.
    for (int tick = 0; tick < 3000 && !the_message.finished; tick++) {
        the_message.calculate();
        the_message.draw();
    }
    EXPECT_TRUE(the_message.finished);
}

// A map that cannot be found ends the game with a message that names its path.
void through_a_failure_message(const char *name)
{
    std::snprintf(loader_directory, sizeof(loader_directory), "%s/", name);
    char file[64];
    std::snprintf(file, sizeof(file), "%s.map", name);
    the_map.load_map(file);
}

struct passage {
    const char *label;
    void (*run)(const char *name);
    int status; // the exit status of a run that came back
};

const passage passages[] = {
    {"banner", through_the_banner, 0},
    {"save_rows", through_the_save_rows, 0},
    {"message", through_a_message, 0},
    {"failure_message", through_a_failure_message, 1},
};

// Names the cases in test output.
void PrintTo(const passage &p, std::ostream *out) { *out << p.label; }

class invalid_utf8 : public testing::TestWithParam<std::tuple<passage, bad_name>> {};

TEST_P(invalid_utf8, goes_through_and_comes_back)
{
    const passage &p = std::get<0>(GetParam());
    const char *name = std::get<1>(GetParam()).bytes;
    // A child runs it: one that hangs is ended by the alarm, long after any honest run is over.
    EXPECT_EXIT(
        {
            alarm(60);
            p.run(name);
            std::fflush(stdout);
            std::_Exit(testing::Test::HasFailure() ? 3 : 0);
        },
        testing::ExitedWithCode(p.status), "");
}

INSTANTIATE_TEST_SUITE_P(cases, invalid_utf8, testing::Combine(testing::ValuesIn(passages), testing::ValuesIn(bad_names)),
                         label_name());

// Names in UTF-8, in Latin-1, and in bytes that are no text in either.
const char *const byte_names[] = {
    "tr\xc3\xa4um.map", "caf\xe9.map", "\xe2\x82\xac\xff\xc3", "\xf0\x9f\x98\xb4 z.map", "\xed\xa0\x80.map",
};

TEST(byte_text, every_name_goes_to_and_from_the_file_names_unchanged_and_is_walked_within_its_bytes)
{
    std::vector<std::string> names(std::begin(byte_names), std::end(byte_names));
    for (const bad_name &bad : bad_names)
        names.push_back(bad.bytes);
    for (const std::string &name : names) {
        char there[256], back[256];
        do_uconvert(name.c_str(), U_CURRENT, there, get_filename_encoding(), sizeof(there));
        do_uconvert(there, get_filename_encoding(), back, U_CURRENT, sizeof(back));
        EXPECT_EQ(std::string(back), name);
        // Character by character, the walk ends exactly at the terminator.
        const char *at = name.c_str();
        int letters = 0;
        while (ugetx(const_cast<char **>(&at)))
            letters++;
        EXPECT_EQ(at, name.c_str() + name.size() + 1);
        EXPECT_EQ(ustrlen(name.c_str()), letters);
        EXPECT_EQ(uoffset(name.c_str(), letters), static_cast<int>(name.size()));
    }
    EXPECT_EQ(ustrlen("tr\xc3\xa4um"), 5);
    EXPECT_EQ(ugetc("\xe9t\xe9"), escaped_byte(0xe9));
}

int list_name(const char *path, int attrib, void *param)
{
    (void)attrib;
    static_cast<std::vector<std::string> *>(param)->push_back(get_filename(path));
    return 0;
}

TEST(byte_text, allegro_lists_finds_and_opens_files_by_their_own_bytes)
{
    const std::string dir = make_temp_dir("byte_names");
    for (const char *name : byte_names)
        write_text_file(dir + "/" + name, "x");
    std::vector<std::string> listed;
    for_each_file_ex((dir + "/*").c_str(), 0, FA_DIREC, list_name, &listed);
    std::sort(listed.begin(), listed.end());
    std::vector<std::string> expected(std::begin(byte_names), std::end(byte_names));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected);
    for (const char *name : byte_names) {
        const std::string path = dir + "/" + name;
        EXPECT_TRUE(exists(path.c_str())) << path;
        PACKFILE *file = pack_fopen(path.c_str(), F_READ);
        EXPECT_NE(file, nullptr) << path;
        if (file)
            pack_fclose(file);
    }
    std::filesystem::remove_all(dir);
}

// Draws text alone on a fresh bitmap, for comparing pictures.
BITMAP *drawn(const char *text)
{
    BITMAP *b = create_bitmap(200, 20);
    clear_to_color(b, 0);
    textout_ex(b, font, text, 0, 0, makecol(255, 255, 255), -1);
    return b;
}

bool same_picture(BITMAP *a, BITMAP *b)
{
    for (int y = 0; y < a->h; y++)
        for (int x = 0; x < a->w; x++)
            if (getpixel(a, x, y) != getpixel(b, x, y))
                return false;
    return true;
}

// A letter the font lacks, and every byte that starts no letter, shows as the stand-in '^': one
// for each, none dropped. A letter the font holds is drawn as itself.
TEST(byte_text, a_letter_the_font_lacks_is_drawn_as_the_stand_in)
{
    const struct {
        const char *text, *looks_like;
    } cases[] = {
        {"caf\xe9!", "caf^!"},                         // a Latin-1 byte
        {"a\xe2\x82 b", "a^^ b"},                      // a cut-off sequence: two bytes, two stand-ins
        {"\xf0\x9f\x98\xb4 z", "^ z"},                  // a letter the font lacks
        {"\xe2\x82\xac\xc3\xa4", "\xe2\x82\xac\xc3\xa4"}, // letters it holds
    };
    for (const auto &c : cases) {
        BITMAP *a = drawn(c.text), *b = drawn(c.looks_like);
        EXPECT_TRUE(same_picture(a, b)) << c.looks_like;
        destroy_bitmap(a);
        destroy_bitmap(b);
    }
    BITMAP *euro = drawn("\xe2\x82\xac"), *caret = drawn("^");
    EXPECT_FALSE(same_picture(euro, caret));
    destroy_bitmap(euro);
    destroy_bitmap(caret);
}

} // namespace
