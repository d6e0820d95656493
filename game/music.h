// Background music: the song list, starting and changing songs, and the one way samples are played.
#pragma once
#include <allegro.h>
#include <vector>
#include "datafile_entries.h"

// The songs found in data/music at start-up, in directory order.
extern std::vector<MIDI *> music;
// Index of the song last started.
extern int current_music;

// Stops the MIDI player if song i exists.
void stop_music(int i);
// Stops what plays and starts song i once, without looping.
void play_music(int i);
// Starts a random song (possibly the one playing); does nothing without songs.
void change_music();
// Starts a random song when none is playing.
void check_change_music();

// Starts the story song of the introduction and the ending, looping, in place of any song.
void play_story_song();

// Every sample of the game plays at the sample volume, centred, at its own pitch, once.
// Gives the voice it plays on, or a negative number when none was free (or there is no sound).
int play_game_sample(SAMPLE *sample);
// Plays a sound of the sound data file so, once that file is loaded.
void play_game_sound(sample_entry entry);
