// Allegro's text format for both programs: UTF-8 read byte by byte, in which every byte sequence is a text.
#include "plain_text.h"
#include <allegro.h>

namespace {

// Bytes that start no valid sequence take the characters U+DC80 to U+DCFF: no valid UTF-8 decodes
// to them, so each maps back to its byte alone.
const int escape_base = 0xDC00;

bool is_escape(int c)
{
    return c >= escape_base + 0x80 && c <= escape_base + 0xFF;
}

// The character at s and the bytes it takes: a valid UTF-8 sequence (shortest form, no surrogate,
// at most U+10FFFF) is its code; any other byte is escaped alone. A terminator inside a sequence
// ends it as invalid, so nothing is read past the end of the text.
int decode(const char *s, int *code)
{
    const unsigned char *u = reinterpret_cast<const unsigned char *>(s);
    const unsigned lead = u[0];
    if (lead < 0x80) {
        *code = static_cast<int>(lead);
        return 1;
    }
    int length = 0;
    unsigned value = 0, least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, value = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, value = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, value = lead & 0x07, least = 0x10000;
    }
    for (int i = 1; i < length && value != ~0u; i++)
        value = (u[i] & 0xC0) == 0x80 ? (value << 6) | (u[i] & 0x3F) : ~0u;
    if (length == 0 || value == ~0u || value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        *code = escape_base + static_cast<int>(lead);
        return 1;
    }
    *code = static_cast<int>(value);
    return length;
}

int text_getc(const char *s)
{
    int code;
    decode(s, &code);
    return code;
}

int text_getx(char **s)
{
    int code;
    *s += decode(*s, &code);
    return code;
}

int text_width(const char *s)
{
    int code;
    return decode(s, &code);
}

int text_isok(int c)
{
    return c >= 0 && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF || is_escape(c));
}

int text_cwidth(int c)
{
    if (!text_isok(c) || c < 0x80 || is_escape(c))
        return 1;
    return c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

int text_setc(char *s, int c)
{
    unsigned char *u = reinterpret_cast<unsigned char *>(s);
    if (!text_isok(c)) {
        u[0] = '^';
        return 1;
    }
    if (is_escape(c)) {
        u[0] = static_cast<unsigned char>(c - escape_base);
        return 1;
    }
    const int length = text_cwidth(c);
    if (length == 1) {
        u[0] = static_cast<unsigned char>(c);
        return 1;
    }
    static const unsigned char lead_bits[] = {0, 0, 0xC0, 0xE0, 0xF0};
    for (int i = length - 1; i > 0; i--, c >>= 6)
        u[i] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    u[0] = static_cast<unsigned char>(lead_bits[length] | c);
    return length;
}

} // namespace

int escaped_byte(int b)
{
    return escape_base + b;
}

void use_byte_safe_text()
{
    register_uformat(U_UTF8, text_getc, text_getx, text_setc, text_width, text_cwidth, text_isok, 4);
    set_uformat(U_UTF8);
}

void keep_file_names_as_bytes()
{
    set_filename_encoding(U_UTF8);
}
