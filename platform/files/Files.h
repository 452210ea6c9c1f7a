// The kernel's file and global-memory functions, over POSIX files.
//
// The game names its files by bare names ("SceDat1.zd", "User3.zdp"). A name is looked up:
//  - for reading only: first in the user's folder, then in the data folder;
//  - for any writing: in the user's folder only, which is made on first use.
// The data folder is the one named by TARVAS3_DATA, else the working folder. The user's folder is
// $XDG_DATA_HOME/tarvas3 (default ~/.local/share/tarvas3). When a file of the exact name is missing,
// one whose name differs only in letter case is taken (the originals come from a Windows disc).
// Names with a path separator or "..", empty names and names over MAX_PATH - 1 characters are refused.
#pragma once
#include <cstddef>
#include <string>

#include "platform/files/FileTypes.h"

HANDLE CreateFile(LPCSTR name, DWORD access, DWORD shareMode, void* security, DWORD disposition,
                  DWORD attributes, HANDLE templateFile);
BOOL ReadFile(HANDLE file, void* buffer, DWORD count, DWORD* read, void* overlapped);
BOOL WriteFile(HANDLE file, const void* buffer, DWORD count, DWORD* written, void* overlapped);
DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD method);
DWORD GetFileSize(HANDLE file, DWORD* sizeHigh);
// Closing a handle from BeginReplaceFile without committing it throws the new contents away.
BOOL CloseHandle(HANDLE object);

DWORD GetLastError();
void SetLastError(DWORD error);

HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes);
void* GlobalLock(HGLOBAL memory);
BOOL GlobalUnlock(HGLOBAL memory);
HGLOBAL GlobalFree(HGLOBAL memory);  // null on success, as the kernel's

// The machine's memory (the physical total and what is free of it, in bytes).
struct MEMORYSTATUS {
  DWORD dwLength = sizeof(MEMORYSTATUS);
  DWORD dwMemoryLoad = 0;  // percent in use
  unsigned long long dwTotalPhys = 0;
  unsigned long long dwAvailPhys = 0;
};
void GlobalMemoryStatus(MEMORYSTATUS* lpBuffer);

// Folders.
std::string GetDataFolder();    // TARVAS3_DATA, else "."
std::string GetUserFolder();    // $XDG_DATA_HOME/tarvas3, else ~/.local/share/tarvas3
std::string GetConfigFolder();  // $XDG_CONFIG_HOME/tarvas3, else ~/.config/tarvas3
BOOL EnsureUserFolder();  // makes the user's folder (and its parents) when missing
BOOL IsBareFileName(LPCSTR name);
// The full path of an existing file for reading, looked up as above; false when there is none.
BOOL FindFileForReading(LPCSTR name, std::string* path);

// Replacing a file whole. BeginReplaceFile opens a fresh temporary file beside the user's file
// `name` for writing; write it with WriteFile. CommitReplaceFile renames it over the old file
// only when every write went through completely and the data reached the disc; otherwise the
// temporary file is removed and the old file is left as it was. Either way the handle is closed.
HANDLE BeginReplaceFile(LPCSTR name);
BOOL CommitReplaceFile(HANDLE file);
// Both or neither: the two files are renamed only when both were written whole.
BOOL CommitReplaceFiles(HANDLE first, HANDLE second);
void CancelReplaceFile(HANDLE file);

// The same for whole buffers: the user's file `name`, or the pair of files.
BOOL WriteFileReplacing(LPCSTR name, const void* data, std::size_t size);
BOOL WriteFilesReplacing(LPCSTR firstName, const void* firstData, std::size_t firstSize, LPCSTR secondName,
                         const void* secondData, std::size_t secondSize);

// A cut during CommitReplaceFiles (the power gone, the program killed) leaves a note beside the
// first file once both new files are whole; the next process to read or replace a file of the
// user's folder finishes the renames it names, so the pair is either both old or both new. The
// same look removes temporary files a cut left behind.
//
// Fault injection for the tests: every step that changes a file of a replace asks the hook first
// (a write with the descriptor and the bytes it is about to write). It answers 0 to go on, or an
// errno value the step then fails with; a test that stands for a cut ends the process in it.
enum class CFileStep { kCreate, kWrite, kSync, kLink, kRename, kUnlink };
using CFileFaultHook = int (*)(CFileStep step, int fd, const void* data, std::size_t size);
void SetFileFaultHook(CFileFaultHook hook);

// Writes a file at a full path through a temporary name beside it; the platform's own settings use it.
BOOL WriteFileReplacingAtPath(const std::string& path, const void* data, std::size_t size);
// Makes a folder and its parents (mode 0700 for new ones).
BOOL MakeFolders(const std::string& path);
