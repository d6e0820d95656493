// Allegro's text format for both programs: UTF-8 read byte by byte, in which every byte sequence is a text.
#pragma once

// Puts Allegro's text routines in UTF-8 as these programs read it: a valid sequence is its letter,
// and every other byte a character of its own (one the fonts lack, so it shows as Allegro's
// stand-in '^'), which is written back as that same byte. So no name or line from a file can make
// a text routine read past its end or loop (Allegro's own UTF-8 routines do both on some invalid
// sequences), and a name goes through every routine, file listings included, byte for byte.
// Called before Allegro starts.
void use_byte_safe_text();

// After Allegro has started: file names go to and from the system in that same format, untouched.
// Allegro would otherwise pick their encoding from the locale and convert every name it opens.
void keep_file_names_as_bytes();

// The character the format gives the byte b (0x80 to 0xFF) where b starts no valid sequence.
int escaped_byte(int b);
