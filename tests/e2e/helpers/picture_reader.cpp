// Reads screenshots for the end-to-end scripts: binary PPM pictures (as `convert FILE -depth 8
// ppm:-` writes them) on standard input, counted and compared in one pass each.
//
//   picture_reader read TOPS [NAME X0 Y0 X1 Y1 CONDITION]...
//       The whole-screen reading of a game picture: "NAME count" for each check that some pixel of
//       its box meets (boxes are x0 <= x < x1, y0 <= y < y1), "cursor:TOP row" for each menu top of
//       the comma-separated TOPS, then "heading n", "rows ....", "ink:0 n" .. "ink:3 n".
//   picture_reader count X0 Y0 X1 Y1 CONDITION
//       How many pixels of the box (clipped to the picture) meet the condition.
//   picture_reader same X1 Y1 X2 Y2 W H R G B
//       Two pictures in a row on standard input: exit status 0 when the W x H box at (X1, Y1) of the
//       first looks like the one at (X2, Y2) of the second (every channel within 20), skipping the
//       pixels of the first within 20 of R G B; 1 when not, or when no pixel was compared.
//
// A condition is an expression over r, g and b (0 .. 255) with integers, + - * ^ (power), unary -
// and !, comparisons, && || and parentheses, with awk's meaning and precedence.
//
// The whole-screen reading is made for the game's 640 x 480 pictures: it cuts the pixels into rows
// of 640 whatever the picture's width, and reads pixels past their end as black, so that a picture
// of another size (the editor's) gives the readings it always gave. Errors (a malformed picture or
// condition) go to standard error with exit status 2.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

[[noreturn]] void fail(const std::string &what)
{
    std::fprintf(stderr, "picture_reader: %s\n", what.c_str());
    std::exit(2);
}

// ---- Conditions: parsed once into a tree, evaluated per pixel.

struct node {
    char op = 'n';  // 'n' number, 'r' 'g' 'b' a channel, '~' negation, '!' not, else a binary operator
    double value = 0;
    std::unique_ptr<node> left, right;
};

enum binary_op : char { LE = 'l', GE = 'G', EQ = '=', NE = 'N', AND = '&', OR = '|' };

double eval(const node &e, const double rgb[3])
{
    switch (e.op) {
    case 'n': return e.value;
    case 'r': return rgb[0];
    case 'g': return rgb[1];
    case 'b': return rgb[2];
    case '~': return -eval(*e.left, rgb);
    case '!': return eval(*e.left, rgb) == 0;
    case AND: return eval(*e.left, rgb) != 0 && eval(*e.right, rgb) != 0;
    case OR: return eval(*e.left, rgb) != 0 || eval(*e.right, rgb) != 0;
    default: break;
    }
    double a = eval(*e.left, rgb), b = eval(*e.right, rgb);
    switch (e.op) {
    case '+': return a + b;
    case '-': return a - b;
    case '*': return a * b;
    case '^': return std::pow(a, b);
    case '<': return a < b;
    case '>': return a > b;
    case LE: return a <= b;
    case GE: return a >= b;
    case EQ: return a == b;
    case NE: return a != b;
    default: fail("bad operator");
    }
}

// Precedence climbing over the tokens of one condition.
class parser {
public:
    explicit parser(const std::string &text) : text_(text) {}

    std::unique_ptr<node> parse()
    {
        auto e = binary(0);
        skip_space();
        if (at_ < text_.size()) error("unexpected '" + text_.substr(at_) + "'");
        return e;
    }

private:
    struct level_op {
        const char *token;
        char op;
        int level;
    };
    // Lowest binding first; awk's comparisons do not chain, so they take one operand each side.
    static constexpr level_op ops[] = {
        {"||", OR, 0}, {"&&", AND, 1},
        {"<=", LE, 2}, {">=", GE, 2}, {"==", EQ, 2}, {"!=", NE, 2}, {"<", '<', 2}, {">", '>', 2},
        {"+", '+', 3}, {"-", '-', 3},
        {"*", '*', 4},
    };
    static constexpr int comparison_level = 2;

    const std::string &text_;
    size_t at_ = 0;

    [[noreturn]] void error(const std::string &what) { fail("condition \"" + text_ + "\": " + what); }

    void skip_space()
    {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t')) at_++;
    }

    bool take(const char *token)
    {
        skip_space();
        size_t n = std::strlen(token);
        if (text_.compare(at_, n, token) != 0) return false;
        at_ += n;
        return true;
    }

    const level_op *next_op(int min_level)
    {
        skip_space();
        for (const auto &o : ops)
            if (o.level >= min_level && text_.compare(at_, std::strlen(o.token), o.token) == 0) return &o;
        return nullptr;
    }

    static std::unique_ptr<node> make(char op, std::unique_ptr<node> l, std::unique_ptr<node> r = nullptr)
    {
        auto e = std::make_unique<node>();
        e->op = op;
        e->left = std::move(l);
        e->right = std::move(r);
        return e;
    }

    std::unique_ptr<node> binary(int min_level)
    {
        auto left = unary();
        while (const level_op *o = next_op(min_level)) {
            at_ += std::strlen(o->token);
            auto right = binary(o->level + 1);
            left = make(o->op, std::move(left), std::move(right));
            // Past the right operand of a comparison only looser operators may follow.
            if (o->level == comparison_level && next_op(comparison_level)) error("comparisons do not chain");
        }
        return left;
    }

    // Unary minus and not bind looser than ^, as in awk: -2 ^ 2 is -4.
    std::unique_ptr<node> unary()
    {
        if (take("-")) return make('~', unary());
        if (take("!")) return make('!', unary());
        return power();
    }

    std::unique_ptr<node> power()
    {
        auto base = primary();
        if (take("^")) return make('^', std::move(base), unary());  // right-associative
        return base;
    }

    std::unique_ptr<node> primary()
    {
        skip_space();
        if (at_ >= text_.size()) error("ends too soon");
        char c = text_[at_];
        if (c == '(') {
            at_++;
            auto e = binary(0);
            if (!take(")")) error("a '(' is not closed");
            return e;
        }
        if (c == 'r' || c == 'g' || c == 'b') {
            at_++;
            if (at_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[at_])) || text_[at_] == '_'))
                error("only r, g and b are known");
            auto e = std::make_unique<node>();
            e->op = c;
            return e;
        }
        if (c >= '0' && c <= '9') {
            double v = 0;
            while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') {
                v = v * 10 + (text_[at_++] - '0');
                if (v > 1e9) error("a number too large");
            }
            auto e = std::make_unique<node>();
            e->op = 'n';
            e->value = v;
            return e;
        }
        error("unexpected '" + text_.substr(at_) + "'");
    }
};

struct condition {
    std::unique_ptr<node> tree;
    explicit condition(const std::string &text) : tree(parser(text).parse()) {}
    bool holds(const unsigned char *pixel) const
    {
        const double rgb[3] = {double(pixel[0]), double(pixel[1]), double(pixel[2])};
        return eval(*tree, rgb) != 0;
    }
};

// ---- Pictures.

struct picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;  // row by row, 3 bytes a pixel
    const unsigned char *at(int x, int y) const { return &rgb[3 * (size_t(y) * width + x)]; }
};

int header_number(FILE *in)
{
    int c = std::fgetc(in);
    for (;;) {
        while (c == ' ' || c == '\t' || c == '\n' || c == '\r') c = std::fgetc(in);
        if (c != '#') break;
        while (c != '\n' && c != EOF) c = std::fgetc(in);
    }
    if (c < '0' || c > '9') fail("not a binary PPM picture");
    long v = 0;
    while (c >= '0' && c <= '9') {
        v = v * 10 + (c - '0');
        if (v > 100000) fail("picture header value too large");
        c = std::fgetc(in);
    }
    // One whitespace character ends the number (for the last, it is the one before the pixels).
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') fail("not a binary PPM picture");
    return int(v);
}

picture read_picture(FILE *in)
{
    picture p;
    if (std::fgetc(in) != 'P' || std::fgetc(in) != '6') fail("not a binary PPM picture");
    p.width = header_number(in);
    p.height = header_number(in);
    if (header_number(in) != 255) fail("only 8-bit pictures are read");
    if (p.width < 1 || p.height < 1 || p.width > 16384 || p.height > 16384) fail("picture size out of range");
    p.rgb.resize(size_t(p.width) * p.height * 3);
    if (std::fread(p.rgb.data(), 1, p.rgb.size(), in) != p.rgb.size()) fail("picture ends too soon");
    return p;
}

int number(const char *text)
{
    char *end;
    long v = std::strtol(text, &end, 10);
    if (*text == '\0' || *end != '\0' || v < -100000 || v > 100000) fail(std::string("not a number: ") + text);
    return int(v);
}

struct box {
    int x0, y0, x1, y1;
};

box box_from(char **args) { return {number(args[0]), number(args[1]), number(args[2]), number(args[3])}; }

// ---- The whole-screen reading of a game picture.

constexpr int stream_row_pixels = 640;

// The picture's bytes as rows of 640 pixels; black outside the stream.
struct stream_rows {
    const picture &p;
    int rows() const { return int((p.rgb.size() + 3 * stream_row_pixels - 1) / (3 * stream_row_pixels)); }
    const unsigned char *at(int x, int y) const
    {
        static const unsigned char black[3] = {0, 0, 0};
        size_t i = (size_t(y) * stream_row_pixels + x) * 3;
        if (x < 0 || x >= stream_row_pixels || y < 0 || i + 3 > p.rgb.size()) return black;
        return &p.rgb[i];
    }
};

// Pim's orange face, the cursor of a menu, and a menu heading's orange lettering.
bool orange(const unsigned char *px) { return px[0] > 200 && px[0] - px[2] > 80; }

// Where the readings of menus and lists look, and what they count.
constexpr int cursor_x0 = 68, cursor_x1 = 100, menu_row_height = 32, menu_rows = 9, cursor_least = 40;
constexpr int heading_x0 = 0, heading_x1 = 420, heading_y0 = 90, heading_y1 = 160;
constexpr int list_x0 = 40, list_x1 = 600, list_y0 = 130, list_places = 4, list_place_height = 80;
constexpr int list_text_top = 5, list_text_bottom = 60, lit_least = 5000, other_least = 3000;

bool list_lit(const unsigned char *px) { return px[0] > 80 && px[0] < 120 && px[1] < 70 && px[2] > 120 && px[2] < 160; }
bool list_other(const unsigned char *px)
{
    return px[0] >= 60 && px[0] <= 80 && px[1] >= 60 && px[1] <= 80 && px[2] >= 130 && px[2] <= 155;
}
bool white_ink(const unsigned char *px) { return px[0] > 240 && px[1] > 240 && px[2] > 240; }

int read_screen(int argc, char **argv)
{
    if (argc < 1 || (argc - 1) % 6 != 0) fail("read: TOPS, then NAME X0 Y0 X1 Y1 CONDITION for each check");
    std::vector<int> tops;
    for (std::string list = argv[0]; !list.empty();) {
        size_t comma = list.find(',');
        tops.push_back(number(list.substr(0, comma).c_str()));
        list = comma == std::string::npos ? "" : list.substr(comma + 1);
    }
    struct check {
        std::string name;
        box where;
        condition test;
    };
    std::vector<check> checks;
    for (int i = 1; i < argc; i += 6) checks.push_back({argv[i], box_from(argv + i + 1), condition(argv[i + 5])});

    picture p = read_picture(stdin);
    stream_rows s{p};
    int rows = s.rows();

    for (const auto &c : checks) {
        long n = 0;
        for (int y = std::max(c.where.y0, 0); y < std::min(c.where.y1, rows); y++)
            for (int x = c.where.x0; x < c.where.x1; x++) n += c.test.holds(s.at(x, y));
        if (n > 0) std::printf("%s %ld\n", c.name.c_str(), n);
    }
    for (int top : tops) {
        int best = -1, most = cursor_least;
        for (int row = 0; row < menu_rows; row++) {
            int n = 0;
            for (int y = std::max(top + row * menu_row_height, 0); y < std::min(top + (row + 1) * menu_row_height, rows); y++)
                for (int x = cursor_x0; x < cursor_x1; x++) n += orange(s.at(x, y));
            if (n > most) most = n, best = row;
        }
        std::printf("cursor:%d %d\n", top, best);
    }
    long heading = 0;
    for (int y = heading_y0; y < std::min(heading_y1, rows); y++)
        for (int x = heading_x0; x < heading_x1; x++) heading += orange(s.at(x, y));
    std::printf("heading %ld\n", heading);

    std::string places;
    long ink[list_places];
    for (int place = 0; place < list_places; place++) {
        long lit = 0, other = 0;
        ink[place] = 0;
        int top = list_y0 + place * list_place_height;
        for (int y = top + list_text_top; y < std::min(top + list_text_bottom, rows); y++)
            for (int x = list_x0; x < list_x1; x++) {
                const unsigned char *px = s.at(x, y);
                if (list_lit(px)) lit++;
                else if (list_other(px)) other++;
                ink[place] += white_ink(px);
            }
        places += lit > lit_least ? 'L' : other > other_least ? 'N' : '.';
    }
    std::printf("rows %s\n", places.c_str());
    for (int place = 0; place < list_places; place++) std::printf("ink:%d %ld\n", place, ink[place]);
    return 0;
}

// ---- Boxes of a picture.

int count(int argc, char **argv)
{
    if (argc != 5) fail("count: X0 Y0 X1 Y1 CONDITION");
    box b = box_from(argv);
    condition test(argv[4]);
    picture p = read_picture(stdin);
    long n = 0;
    for (int y = std::max(b.y0, 0); y < std::min(b.y1, p.height); y++)
        for (int x = std::max(b.x0, 0); x < std::min(b.x1, p.width); x++) n += test.holds(p.at(x, y));
    std::printf("%ld\n", n);
    return 0;
}

bool near(int p, int q) { return p - q <= 20 && q - p <= 20; }

int same(int argc, char **argv)
{
    if (argc != 9) fail("same: X1 Y1 X2 Y2 W H R G B");
    int v[9];
    for (int i = 0; i < 9; i++) v[i] = number(argv[i]);
    const int x1 = v[0], y1 = v[1], x2 = v[2], y2 = v[3], w = v[4], h = v[5];
    picture first = read_picture(stdin), second = read_picture(stdin);
    auto inside = [w, h](const picture &p, int x, int y) {
        return x >= 0 && y >= 0 && w >= 0 && h >= 0 && x + w <= p.width && y + h <= p.height;
    };
    if (!inside(first, x1, y1) || !inside(second, x2, y2)) fail("same: a box lies outside its picture");
    long seen = 0;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            const unsigned char *a = first.at(x1 + x, y1 + y), *b = second.at(x2 + x, y2 + y);
            if (near(a[0], v[6]) && near(a[1], v[7]) && near(a[2], v[8])) continue;
            seen++;
            if (!near(a[0], b[0]) || !near(a[1], b[1]) || !near(a[2], b[2])) return 1;
        }
    return seen > 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 2) fail("usage: picture_reader read|count|same ARGUMENTS < PPM");
    std::string what = argv[1];
    if (what == "read") return read_screen(argc - 2, argv + 2);
    if (what == "count") return count(argc - 2, argv + 2);
    if (what == "same") return same(argc - 2, argv + 2);
    fail("unknown command " + what);
}
