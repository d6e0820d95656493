// The record the build writes beside each data file (its size and checksum), checked before Allegro reads the file.
#pragma once
#include <allegro.h>
#include <string>

// Writes "<size> <checksum>" for the data file into its record, path + ".sum", through a
// temporary file renamed over the old record. Returns 0 on failure, -1 on success.
int write_datafile_record(const char *path);

// -1 when `bytes` are a patch set as the build packs it (an unpacked data file of instruments and
// their index) whose every object lies within the file, has no nested or packed parts and
// has short properties, and whose every instrument is one layer of waves that each lie within it
// and have a length of 1 byte to 16 MB: what the wavetable MIDI driver's own reader trusts
// without looking.
int patch_set_well_formed(const std::string &bytes);

// Allegro's load of the data file, once it is intact and well formed (a damaged or crafted file
// can crash Allegro's loader); nullptr when it is not, or when Allegro cannot load it. The file
// is read once, and Allegro loads the bytes that were checked from a sealed copy in memory, so
// the file changing on disk meanwhile changes nothing. Where no such copy can be made
// (sealed_memory_copy), Allegro reads the file itself right after the check.
DATAFILE *load_intact_datafile(const char *path);
