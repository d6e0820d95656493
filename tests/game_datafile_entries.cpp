// The table of named data-file entries against the load rules and the shipped files: every entry the programs address is one the rules ask for, of its kind.
#include <gtest/gtest.h>
#include <allegro.h>
#include <string>
#include <vector>
#include "case_names.h"
#include "datafiles.h"
#include "map_format.h"

namespace {

// The game's seven files are loaded by the test main; the editor's own file is loaded here once.
const DATAFILE *shipped(datafile_name file)
{
    if (file != editor_data)
        return *datafile_global(file);
    static DATAFILE *editor_file = [] {
        packfile_password(datafile_password);
        DATAFILE *d = load_datafile("data/d_data.dat");
        packfile_password(nullptr);
        return d;
    }();
    return editor_file;
}

// A copy of a loaded file's object list (the objects themselves shared), to cut or alter.
std::vector<DATAFILE> copy_of(const DATAFILE *file)
{
    std::vector<DATAFILE> copy(file, file + datafile_count(file) + 1);
    return copy;
}

void end_at(std::vector<DATAFILE> &copy, int index)
{
    copy.resize(static_cast<std::size_t>(index) + 1);
    copy[static_cast<std::size_t>(index)] = DATAFILE{nullptr, DAT_END, 0, nullptr};
}

TEST(datafile_entries, every_shipped_file_meets_the_table)
{
    for (int f = 0; f < datafile_name_count; f++) {
        const datafile_name file = static_cast<datafile_name>(f);
        ASSERT_NE(shipped(file), nullptr) << datafile_places[file].path;
        EXPECT_TRUE(datafile_meets(shipped(file), file)) << datafile_places[file].path;
    }
}

class named_entry : public testing::TestWithParam<entry_rule> {};

// Each named entry is one the rules ask for: its file ending before the entry's run is complete
// is refused, and so is the entry of another kind.
TEST_P(named_entry, is_asked_for_by_the_load_rules)
{
    const entry_rule &entry = GetParam();
    const DATAFILE *file = shipped(entry.file);
    ASSERT_NE(file, nullptr);
    const int last = entry.count == every_later_entry ? entry.first : entry.first + entry.count - 1;

    std::vector<DATAFILE> cut = copy_of(file);
    end_at(cut, last);
    EXPECT_FALSE(datafile_meets(cut.data(), entry.file)) << "the file ends before entry " << last;

    for (int index = entry.first; index <= last; index++) {
        std::vector<DATAFILE> wrong_kind = copy_of(file);
        wrong_kind[static_cast<std::size_t>(index)].type = entry.type == DAT_FONT ? DAT_BITMAP : DAT_FONT;
        EXPECT_FALSE(datafile_meets(wrong_kind.data(), entry.file)) << "entry " << index << " of another kind";
    }
}

INSTANTIATE_TEST_SUITE_P(table, named_entry, testing::ValuesIn(datafile_entry_table), label_name());

TEST(datafile_entries, names_that_share_an_entry_agree_on_its_kind)
{
    for (const entry_rule &a : datafile_entry_table)
        for (const entry_rule &b : datafile_entry_table) {
            if (&a == &b || a.file != b.file)
                continue;
            const bool a_open = a.count == every_later_entry, b_open = b.count == every_later_entry;
            const bool overlap = (a_open || b.first < a.first + a.count) && (b_open || a.first < b.first + b.count);
            if (overlap) {
                EXPECT_EQ(a.type, b.type) << a.name << " and " << b.name;
            }
        }
}

TEST(datafile_entries, the_accessor_gives_only_what_the_file_holds)
{
    EXPECT_EQ(entry_bitmap(ending_picture), d_system[5].dat);
    EXPECT_EQ(entry_font(banner_small_font), d_system[43].dat);
    // Outside a run, before a file's first entry, past its end: nothing.
    EXPECT_EQ(entry_bitmap(introduction_pictures.at(3)), nullptr);
    EXPECT_EQ(entry_bitmap(introduction_pictures.at(-1)), nullptr);
    EXPECT_EQ(entry_bitmap(tile_images.at(-1)), nullptr);
    EXPECT_EQ(entry_bitmap(tile_images.at(datafile_count(d_tiles))), nullptr);
    EXPECT_NE(entry_bitmap(tile_images.at(datafile_count(d_tiles) - 1)), nullptr);
    EXPECT_EQ(entry_bitmap(portrait_images.at(1 << 30)), nullptr);
    // A file the game does not load.
    EXPECT_EQ(entry_bitmap(editor_backdrop), nullptr);
    // An entry of another kind than its name says.
    std::vector<DATAFILE> swapped = copy_of(d_system);
    std::swap(swapped[3], swapped[4]);
    DATAFILE *const loaded = d_system;
    d_system = swapped.data();
    EXPECT_EQ(entry_font(small_font), nullptr);
    EXPECT_EQ(entry_bitmap(menu_cursor_image), nullptr);
    d_system = loaded;
}

TEST(datafile_entries, each_special_block_has_its_image_and_nothing_else_has_one)
{
    const struct {
        int code;
        image_entry image;
    } cases[] = {
        {build_up, up_block_image},          {build_still, standing_block_image},
        {build_crouch, down_block_image},    {blocked_tile, no_building_image},
        {blocked_still, no_standing_block_image}, {blocked_crouch, no_down_block_image},
        {blocked_up, no_up_block_image},     {build_break, crumbling_block_image},
        {tunnel_h, tunnel_h_image},          {tunnel_v, tunnel_v_image},
    };
    for (const auto &c : cases)
        EXPECT_EQ(entry_bitmap(special_block_image(c.code)), entry_bitmap(c.image)) << c.code;
    for (int code : {-12, -1, 0, 5, -2000000000})
        EXPECT_EQ(entry_bitmap(special_block_image(code)), nullptr) << code;
}

} // namespace
