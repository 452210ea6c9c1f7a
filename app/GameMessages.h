// The game's message boxes and the launchers of the dialogs that game logic opens. Only the
// ones the world calls are declared so far.
#pragma once

class CCultureItem;
class CGeneral;

// printf-style: the plain message box of the framework (start-up and file errors); its result.
int GameMessageBox(const char* format, ...);
// printf-style: a message box that waits for the player; its result.
int GameMessageWait(const char* format, ...);
// printf-style: the text in the game's message box that closes by itself after the reading
// time or at a click (kind 8, no sound); the box's result.
int GameMessage(const char* format, ...);
// The text in the message box with the person's portrait and name, of the box kind, with
// the sound effect (-1 none); the command id with which the box ended.
int ShowPersonMessage(CGeneral* person, const char* text, int kind, int effect);
// The culture-item popup with the item and the text.
int ShowCultureItemPopup(CCultureItem* item, const char* text);
