// The data-set generator's movies and sound effects: "Op.avi" and "Ed.avi", uncompressed AVI
// files of numbered frames (24-bit pictures) with a tone (16-bit mono PCM), and the effects
// "Se00.wav" .. "Se61.wav", a short tone each, every one at its own pitch.
#pragma once
#include <string>
#include <vector>

#include "world/Values.h"

struct CMovieSpec {
  int width = 320;
  int height = 240;
  int fps = 5;
  int frames = 15;
  int soundRate = 22050;
  int toneHz = 330;
  u8 red = 32, green = 40, blue = 96;  // the background
};

// An AVI file image: a video stream of BI_RGB frames, each showing its number (1 on) large in
// the middle, and an audio stream of the tone, one chunk of each per frame.
std::vector<u8> AviMovieImage(const CMovieSpec& spec);
// A WAV file image of a tone of ms milliseconds.
std::vector<u8> WaveToneImage(int rate, int hz, int ms);
// The pitch of effect n.
int EffectToneHz(int n);

constexpr int kEffectCount = 62;

// Writes "Op.avi", "Ed.avi" and the 62 effects into the folder.
bool WriteMedia(const std::string& folder);
