// The CD-audio library: background music as audio tracks of the game disc.
//
// The "disc" is the folder `music` in the data folder, with the tracks ripped to files named
// Track02.ogg ... Track19.ogg (or .flac, .wav, .mp3). A track without a file is silence: it does
// not start and nothing is playing. There is one drive with one device; its letter stands for
// the disc's root, which is the data folder.
#pragma once
#include <string>

#include "platform/WinTypes.h"

constexpr char kCDAudioDriveLetter = 'D';

BOOL CDAudioInitialize();                  // TRUE once the audio output (or the silent one) is open
void CDAudioTerminate();                   // closes the device when it is still open
int CDAudioGetNumDrives();                 // 1 after initialising, else 0
char CDAudioGetDriveLetter(int device);    // the drive's letter, 0 for a device that is not open
int CDAudioOpen(int drive);                // the device of drive 0..count-1, -1 when it cannot open
BOOL CDAudioPlayTrack(int device, int track, BOOL repeat);      // at once; FALSE when it cannot start
BOOL CDAudioNextPlayTrack(int device, int track, BOOL repeat);  // after the track now playing
BOOL CDAudioIsPlaying(int device);         // a track is sounding (not paused)
BOOL CDAudioPause(int device);             // FALSE when nothing was sounding
BOOL CDAudioResume(int device);            // FALSE when nothing was paused
BOOL CDAudioStop(int device, int flag);    // also forgets the queued track
BOOL CDAudioClose(int device);

// The file of a track in the music folder, "" when there is none.
std::string CDAudioTrackFile(int track);
