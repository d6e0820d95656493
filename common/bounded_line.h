// Reading text files a line or a number at a time into fixed buffers: the one line reader and the
// one integer reader of both programs.
#pragma once
#include <climits>
#include <cstdio>

// Reads one line up to its line feed (which is not kept) from next(), a source of characters that
// gives EOF at the end, into out: at most size - 1 characters are kept and the rest of the line is
// read and dropped; nothing is trimmed (a carriage return stays part of the line); out is always
// terminated. *cut, when given, becomes -1 when characters were dropped, else 0. Returns 0 when
// the end came before any character (out is then ""), -1 when a line was read.
template <typename next_char> int read_bounded_line(next_char next, char *out, int size, int *cut = nullptr)
{
    int length = 0;
    int dropped = 0;
    int c = next();
    const int read_any = c == EOF ? 0 : -1;
    while (c != EOF && c != '\n') {
        if (length < size - 1)
            out[length++] = static_cast<char>(c);
        else
            dropped = -1;
        c = next();
    }
    out[length] = '\0';
    if (cut)
        *cut = dropped;
    return read_any;
}

// The same from a stream, such as the ones open_plain_stream gives.
inline int read_bounded_line(std::FILE *file, char *out, int size, int *cut = nullptr)
{
    return read_bounded_line([file] { return std::fgetc(file); }, out, size, cut);
}

// Reads one decimal int as a stream's >> does, from next() (a source of characters that gives EOF
// at the end): white space is skipped, then an optional sign and the digits; the first character
// after them goes back through put_back(c). Returns -1 and sets value when a number was read; 0,
// with value untouched, at the end, at anything that is not a number, and at a number that does not
// fit an int (the reading then stops anywhere in it: a caller stops reading at the first 0).
template <typename next_char, typename put_back_char>
int read_bounded_int(next_char next, put_back_char put_back, int &value)
{
    int c = next();
    while (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f')
        c = next();
    const bool negative = c == '-';
    if (c == '-' || c == '+')
        c = next();
    if (c < '0' || c > '9')
        return 0;
    long long number = 0;
    while (c >= '0' && c <= '9') {
        number = number * 10 + (c - '0');
        if (number > 1LL + INT_MAX)
            return 0;
        c = next();
    }
    if (c != EOF)
        put_back(c);
    if (negative)
        number = -number;
    if (number < INT_MIN || number > INT_MAX)
        return 0;
    value = static_cast<int>(number);
    return -1;
}

// The same from a stream, such as the ones open_plain_stream gives.
inline int read_bounded_int(std::FILE *file, int &value)
{
    return read_bounded_int([file] { return std::fgetc(file); }, [file](int c) { std::ungetc(c, file); }, value);
}
