// The files Allegro reads on the programs' behalf, crafted or swapped: each case ends its ordinary way, in a child that an alarm stops should it hang.
#include <gtest/gtest.h>
#include <allegro.h>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include <cstddef>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sched.h>
#include <unistd.h>
#include "damaged_data.h"
#include "datafile_check.h"
#include "datafiles.h"
#include "memory_file.h"
#include "plain_file.h"
#include "start_up.h"

namespace {

struct bytes {
    std::string v;
    bytes &l(uint32_t x) { for (int s = 24; s >= 0; s -= 8) v += char(x >> s); return *this; }
    bytes &w(int x) { v += char(x >> 8); v += char(x); return *this; }
    bytes &raw(const std::string &s) { v += s; return *this; }
};

// One object with its name property, as a data file holds it.
std::string object(uint32_t type, const std::string &name, const std::string &body, long stated = -1)
{
    const uint32_t size = stated < 0 ? uint32_t(body.size()) : uint32_t(stated);
    return bytes().l(DAT_PROPERTY).l(DAT_NAME).l(uint32_t(name.size())).raw(name).l(type).l(size).l(size).raw(body).v;
}

std::string bitmap_body(int w, int h, std::size_t pixels)
{
    return bytes().w(24).w(w).w(h).raw(std::string(pixels, '\x7f')).v;
}

// Writes a password-protected, packed data file of `objects` and its record, as the build does.
void write_datafile(const std::string &path, const std::string &objects, uint32_t count)
{
    packfile_password(datafile_password);
    PACKFILE *f = pack_fopen(path.c_str(), F_WRITE_PACKED);
    ASSERT_NE(f, nullptr);
    const std::string all = bytes().l(DAT_MAGIC).l(count).raw(objects).v;
    pack_fwrite(all.data(), long(all.size()), f);
    pack_fclose(f);
    packfile_password(nullptr);
    ASSERT_TRUE(write_datafile_record(path.c_str()));
}

struct crafted_case {
    const char *name;
    std::string (*objects)();
    uint32_t count;
};
void PrintTo(const crafted_case &c, std::ostream *out) { *out << c.name; }

const crafted_case crafted_cases[] = {
    {"bitmap_wider_than_any_picture", [] { return object(DAT_BITMAP, "a", bitmap_body(65535, 65535, 30)); }, 1},
    {"bitmap_shorter_than_its_pixels", [] { return object(DAT_BITMAP, "a", bitmap_body(32, 32, 100)); }, 1},
    {"object_past_the_end", [] { return object(DAT_BITMAP, "a", bitmap_body(2, 2, 12), 1 << 20); }, 1},
    {"more_objects_than_it_holds", [] { return object(DAT_BITMAP, "a", bitmap_body(2, 2, 12)); }, 40},
    {"font_of_no_ranges", [] { return object(DAT_FONT, "a", bytes().w(0).w(0).v); }, 1},
    {"sample_longer_than_its_sound", [] { return object(DAT_SAMPLE, "a", bytes().w(16).w(22050).l(1u << 30).v); }, 1},
    {"nested_data_file", [] { return object(DAT_FILE, "a", bytes().l(0).v); }, 1},
    {"huge_property", [] { return bytes().l(DAT_PROPERTY).l(DAT_NAME).l(0x7fffffff).v; }, 1},
    {"tile_of_the_wrong_kind", [] { return object(DAT_MIDI, "a", bytes().w(96).raw(std::string(32 * 4, '\0')).v); }, 1},
};

class crafted_datafile : public testing::TestWithParam<crafted_case> {};

// The crafted file stands in for the tile file, its record made to match.
TEST_P(crafted_datafile, ends_the_game_with_its_message)
{
    const std::string tree = copy_data_files("allegro_reads");
    write_datafile(tree + "/data/d_tiles.dat", GetParam().objects(), GetParam().count);
    EXPECT_EXIT(
        {
            alarm(30);
            dup2(fileno(stderr), fileno(stdout));
            if (chdir(tree.c_str()) != 0)
                std::_Exit(3);
            load_datafiles();
            std::_Exit(0);
        },
        testing::ExitedWithCode(1), "Failed to load tile data\\.");
}

INSTANTIATE_TEST_SUITE_P(cases, crafted_datafile, testing::ValuesIn(crafted_cases),
                         [](const testing::TestParamInfo<crafted_case> &info) { return std::string(info.param.name); });

struct swap_case {
    const char *name;
    const char *first, *second; // below data/
    const char *message;
};
void PrintTo(const swap_case &c, std::ostream *out) { *out << c.name; }

const swap_case swap_cases[] = {
    {"tiles_and_sounds", "d_tiles.dat", "d_sounds.dat", "Failed to load tile data\\."},
    {"player_and_system", "d_player.dat", "d_system.dat", "Failed to load player data\\."},
    {"build_tiles_and_portraits", "d_build_tiles.dat", "d_portraits.dat", "Failed to load build tile data\\."},
    {"tiles_and_backgrounds", "d_tiles.dat", "d_backgrounds.dat", "Failed to load tile data\\."},
};

class swapped_datafiles : public testing::TestWithParam<swap_case> {};

// Two genuine files trade places, each with its own record: both pass their records, and the
// entries' kinds and sizes tell them apart.
TEST_P(swapped_datafiles, end_the_game_with_the_first_ones_message)
{
    namespace fs = std::filesystem;
    const std::string data = copy_data_files("allegro_swap") + "/data/";
    for (const char *suffix : {"", ".sum"}) {
        fs::rename(data + GetParam().first + suffix, data + "swap");
        fs::rename(data + GetParam().second + suffix, data + GetParam().first + suffix);
        fs::rename(data + "swap", data + GetParam().second + suffix);
    }
    expect_load_to_end_with(data + "..", [] { alarm(30); load_datafiles(); }, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(cases, swapped_datafiles, testing::ValuesIn(swap_cases),
                         [](const testing::TestParamInfo<swap_case> &info) { return std::string(info.param.name); });

// ---- the patch set ----

std::string run_tree_patch_set()
{
    std::ifstream in("patches.dat", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string patch_set(const std::string &objects, uint32_t count, uint32_t magic = F_NOPACK_MAGIC)
{
    return bytes().l(magic).l(DAT_MAGIC).l(count).raw(objects).v;
}

struct patch_case {
    const char *name;
    std::string (*contents)();
    int well_formed;
};
void PrintTo(const patch_case &c, std::ostream *out) { *out << c.name; }

const uint32_t pat_type = DAT_ID('P', 'A', 'T', ' ');

// An instrument as a Gravis patch holds it: the file header (129 bytes), one instrument (63) of
// one layer (47), and each wave's header (96, its length at byte 8) followed by `held` bytes of
// samples; the header states `length` (the bytes held, when -1).
struct wave {
    long length;
    std::size_t held;
};
std::string le(uint32_t x, int n)
{
    std::string out;
    for (int i = 0; i < n; i++)
        out += char(x >> (8 * i));
    return out;
}
std::string gus_patch(const std::vector<wave> &waves, int stated_waves = -1)
{
    const int count = stated_waves < 0 ? int(waves.size()) : stated_waves;
    std::string header = std::string("GF1PATCH110\0ID#000002\0", 22) + std::string(60, ' ');
    header += char(1) + std::string(1, char(14)) + char(0) + le(uint32_t(count), 2) + le(127, 2) + le(0, 4);
    header += std::string(36, '\0');
    std::string instrument = le(0, 2) + std::string(16, 'i') + le(0, 4) + char(1) + std::string(40, '\0');
    std::string layer = std::string(2, '\0') + le(0, 4) + char(count) + std::string(40, '\0');
    std::string body = header + instrument + layer;
    for (const wave &w : waves) {
        const uint32_t length = w.length < 0 ? uint32_t(w.held) : uint32_t(w.length);
        body += std::string(8, 'w') + le(length, 4) + le(0, 4) + le(uint32_t(w.held), 4) + std::string(76, '\0');
        body += std::string(w.held, '\x40');
    }
    return body;
}
std::string instrument_set(const std::string &patch) { return patch_set(object(pat_type, "Tone_000/000.pat", patch), 1); }

const patch_case patch_cases[] = {
    {"the_built_one", run_tree_patch_set, -1},
    {"a_small_good_one", [] { return instrument_set(gus_patch({{-1, 64}, {-1, 32}})); }, -1},
    // The driver allocates and reads a wave's stated length: 0 (taken for far more) and 2 GB each
    // hold the game for seconds and take gigabytes.
    {"wave_of_length_0", [] { return instrument_set(gus_patch({{0, 64}})); }, 0},
    {"wave_of_2_gb", [] { return instrument_set(gus_patch({{0x7fffffff, 64}})); }, 0},
    {"wave_past_the_instrument", [] { return instrument_set(gus_patch({{-1, 64}, {65, 64}})); }, 0},
    {"wave_longer_than_any_instrument", [] { return instrument_set(gus_patch({{-1, 17 << 20}})); }, 0},
    {"more_waves_than_it_holds", [] { return instrument_set(gus_patch({{-1, 64}}, 2)); }, 0},
    {"no_gravis_patch", [] { return instrument_set("GF1PATCH110"); }, 0},
    {"name_over_512_bytes", [] { return patch_set(object(pat_type, std::string(600, 'n'), gus_patch({{-1, 64}})), 1); }, 0},
    {"object_past_the_end", [] { return patch_set(object(pat_type, "a", "GF1", 1 << 20), 1); }, 0},
    {"fewer_objects_than_counted", [] { return patch_set(object(pat_type, "a", "GF1"), 2); }, 0},
    {"bytes_after_the_last_object", [] { return patch_set(object(pat_type, "a", "GF1"), 1) + "junk"; }, 0},
    {"packed", [] { return patch_set(object(pat_type, "a", "GF1"), 1, F_PACK_MAGIC); }, 0},
    {"nested", [] { return patch_set(object(DAT_FILE, "a", bytes().l(0).v), 1); }, 0},
    {"empty", [] { return std::string(); }, 0},
};

class patch_set_form : public testing::TestWithParam<patch_case> {};

TEST_P(patch_set_form, is_judged_before_the_driver_reads_it)
{
    const std::string contents = GetParam().contents();
    EXPECT_EXIT(
        {
            alarm(30);
            std::_Exit(patch_set_well_formed(contents) == GetParam().well_formed ? 0 : 2);
        },
        testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(cases, patch_set_form, testing::ValuesIn(patch_cases),
                         [](const testing::TestParamInfo<patch_case> &info) { return std::string(info.param.name); });

// A patch set the driver must not read: a named pipe (whose open would wait for ever), a file
// far over its bound, a crafted one. The driver is pointed at a name that cannot exist.
struct refused_patch_case {
    const char *name;
    void (*make)(const std::string &path);
};
void PrintTo(const refused_patch_case &c, std::ostream *out) { *out << c.name; }

const refused_patch_case refused_patch_cases[] = {
    {"named_pipe", [](const std::string &p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
    {"far_over_its_bound", [](const std::string &p) {
         write_text_file(p, patch_set("", 0));
         ASSERT_EQ(truncate(p.c_str(), off_t(2 * patch_set_bound)), 0);
     }},
    {"name_over_512_bytes", [](const std::string &p) {
         write_text_file(p, patch_set(object(pat_type, std::string(600, 'n'), gus_patch({{-1, 64}})), 1));
     }},
    {"wave_of_length_0", [](const std::string &p) { write_text_file(p, instrument_set(gus_patch({{0, 64}}))); }},
    {"missing", [](const std::string &) {}},
};

class refused_patch_set : public testing::TestWithParam<refused_patch_case> {};

TEST_P(refused_patch_set, leaves_the_driver_no_patch_set)
{
    const std::string path = make_temp_dir("allegro_patches") + "/patches.dat";
    GetParam().make(path);
    EXPECT_EXIT(
        {
            alarm(30);
            set_config_string("sound", "patches", path.c_str());
            use_checked_patch_set();
            const std::string now = get_config_string("sound", "patches", "");
            struct stat info;
            std::_Exit(now != path && stat(now.c_str(), &info) != 0 ? 0 : 2);
        },
        testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(cases, refused_patch_set, testing::ValuesIn(refused_patch_cases),
                         [](const testing::TestParamInfo<refused_patch_case> &info) { return std::string(info.param.name); });

// A good one is handed over as a copy that holds exactly the bytes that were checked, and stays so
// when the file on disk changes.
TEST(checked_patch_set, is_a_copy_of_the_checked_bytes)
{
    const std::string path = make_temp_dir("allegro_patches") + "/patches.dat";
    const std::string good = instrument_set(gus_patch({{-1, 64}}));
    write_text_file(path, good);
    EXPECT_EXIT(
        {
            alarm(30);
            set_config_string("sound", "patches", path.c_str());
            use_checked_patch_set();
            write_text_file(path, "changed");
            std::string copy;
            const int read = read_plain_file(get_config_string("sound", "patches", ""), patch_set_bound, copy);
            std::_Exit(read && copy == good ? 0 : 2);
        },
        testing::ExitedWithCode(0), "");
}

// Where no sealed copy can be made (here a file-size limit below the patch set's size, as ulimit
// -f sets it; no memfd_create and no /proc do the same), the driver reads the file that was
// checked, named in full: the copy is a safeguard, not a condition of music.
TEST(checked_patch_set, without_a_copy_is_the_checked_file_itself)
{
    const std::string dir = make_temp_dir("allegro_patches");
    write_text_file(dir + "/patches.dat", instrument_set(gus_patch({{-1, 4096}})));
    EXPECT_EXIT(
        {
            alarm(30);
            ignore_file_size_signal();
            rlimit small;
            small.rlim_cur = 1024;
            small.rlim_max = RLIM_INFINITY;
            if (chdir(dir.c_str()) != 0 || setrlimit(RLIMIT_FSIZE, &small) != 0)
                std::_Exit(3);
            set_config_string("sound", "patches", "patches.dat");
            use_checked_patch_set();
            std::_Exit(get_config_string("sound", "patches", "") == dir + "/patches.dat" ? 0 : 2);
        },
        testing::ExitedWithCode(0), "");
}

// The link to the copy lies in a directory of its own, named for the process; a run ended by a
// signal leaves one behind, and the next start takes it away, but never one of a living process.
TEST(checked_patch_set, takes_away_the_links_of_ended_runs_only)
{
    const std::string temp = make_temp_dir("allegro_links");
    const std::string patches = temp + "/patches.dat";
    write_text_file(patches, instrument_set(gus_patch({{-1, 64}})));
    const pid_t ended = fork();
    if (ended == 0)
        std::_Exit(0);
    ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
    const std::string gone = temp + "/slumberia-patches-" + std::to_string(ended) + "-abcdef";
    const std::string living = temp + "/slumberia-patches-" + std::to_string(getpid()) + "-abcdef";
    for (const std::string &dir : {gone, living}) {
        std::filesystem::create_directory(dir);
        std::filesystem::create_symlink("/proc/self/fd/6", dir + "/patches.dat");
    }
    EXPECT_EXIT(
        {
            alarm(30);
            setenv("TMPDIR", temp.c_str(), 1);
            set_config_string("sound", "patches", patches.c_str());
            use_checked_patch_set();
            std::_Exit(!std::filesystem::exists(gone) && std::filesystem::is_directory(living) ? 0 : 2);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace

namespace {

// ---- allegro.cfg ----

// Allegro is given the checked text from memory: it reads it, takes what the program sets (also
// into a section that another one follows, where Allegro's own file handling drops a value), and
// writes nothing back, not even when told to flush.
TEST(checked_allegro_config, is_read_from_memory_and_never_written)
{
    const std::string home = make_temp_dir("allegro_config");
    const std::string text = "[sound]\nmidi_card = DIGI\n[system]\nkeep = this\n";
    write_text_file(home + "/allegro.cfg", text);
    EXPECT_EXIT(
        {
            alarm(30);
            setenv("HOME", home.c_str(), 1);
            use_checked_allegro_config();
            keep_allegro_config_in_memory();
            set_config_string("sound", "patches", "/elsewhere/patches.dat");
            const bool read = std::string(get_config_string("sound", "midi_card", "")) == "DIGI" &&
                              std::string(get_config_string("system", "keep", "")) == "this" &&
                              std::string(get_config_string("sound", "patches", "")) == "/elsewhere/patches.dat";
            flush_config_file();
            std::ifstream in(home + "/allegro.cfg", std::ios::binary);
            const std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            std::_Exit(read && after == text ? 0 : 2);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace

namespace {

// ---- without the sealed copies ----

// Makes memfd_create fail in this process with `error`, as a seccomp filter of a sandbox or an
// older kernel (ENOSYS) or a full descriptor table (EMFILE) does.
bool deny_memfd_create(int error)
{
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_memfd_create, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (uint32_t(error) & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program = {static_cast<unsigned short>(sizeof(filter) / sizeof(filter[0])), filter};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

struct no_copy_case {
    const char *name;
    bool (*deny)();
};
void PrintTo(const no_copy_case &c, std::ostream *out) { *out << c.name; }

const no_copy_case no_copy_cases[] = {
    {"file_size_limit_0", [] {
         const rlimit none = {0, RLIM_INFINITY};
         return setrlimit(RLIMIT_FSIZE, &none) == 0;
     }},
    {"file_size_limit_1000_blocks", [] {
         const rlimit some = {1000 * 1024, RLIM_INFINITY};
         return setrlimit(RLIMIT_FSIZE, &some) == 0;
     }},
    {"no_memfd_create", [] { return deny_memfd_create(ENOSYS); }},
    {"no_descriptor_for_a_copy", [] { return deny_memfd_create(EMFILE); }},
    // A mount namespace of the child's own (run as root, as the tests are), without /proc.
    {"no_proc", [] {
         return unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                umount2("/proc", MNT_DETACH) == 0 && access("/proc/self", F_OK) != 0;
     }},
};

class no_sealed_copy : public testing::TestWithParam<no_copy_case> {};

// Where no sealed copy can be had, the intact data files load all the same, and the good patch
// set is handed to the driver as the checked file itself.
TEST_P(no_sealed_copy, the_checked_files_are_used_as_they_are)
{
    const std::string tree = copy_data_files("no_sealed_copy");
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof(here)), nullptr);
    const std::string patches = std::string(here) + "/patches.dat";
    EXPECT_EXIT(
        {
            alarm(60);
            ignore_file_size_signal();
            if (!GetParam().deny())
                std::_Exit(3);
            // No copy of a file of a few MB can be had (smaller ones may, under a size limit).
            std::string probe;
            if (sealed_memory_copy(std::string(2 << 20, 'c'), probe) >= 0)
                std::_Exit(4);
            set_config_string("sound", "patches", patches.c_str());
            use_checked_patch_set();
            if (get_config_string("sound", "patches", "") != patches)
                std::_Exit(5);
            if (chdir(tree.c_str()) != 0)
                std::_Exit(6);
            load_datafiles();
            std::_Exit(d_portraits ? 0 : 7);
        },
        testing::ExitedWithCode(0), "");
    std::filesystem::remove_all(tree);
}

INSTANTIATE_TEST_SUITE_P(cases, no_sealed_copy, testing::ValuesIn(no_copy_cases),
                         [](const testing::TestParamInfo<no_copy_case> &info) { return std::string(info.param.name); });

} // namespace
