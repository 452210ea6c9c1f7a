// The sound-effect library: wave files played on voices.
//
// A voice is one opened file; open the same file several times to sound it on several voices at
// once. Files are named relative to the data folder ("Se00.wav"). Handles are never 0; a handle
// that was closed is not given out again.
#pragma once
#include "platform/WinTypes.h"

using DSHANDLE = DWORD;

DSHANDLE DSoundInitialize(HWND window, DWORD flags);  // the library's handle, 0 when it cannot start
DSHANDLE DSoundOpen(DSHANDLE library, LPCSTR fileName);  // a voice, 0 when the file cannot be opened
BOOL DSoundPlay(DSHANDLE voice, BOOL loop);            // from the start; looping while loop is set
BOOL DSoundStop(DSHANDLE voice, int flag);
BOOL DSoundClose(DSHANDLE voice);                      // stops it and frees it
void DSoundTerminate(DSHANDLE library);                // closes every voice still open
