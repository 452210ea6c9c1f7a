/*
 * Connects the menu's command ids to CMenuFrame's handlers; kCmdNoHandler has no entry, so the
 * frame leaves it unhandled.
 */
#include "menu_fixture.h"

BEGIN_MESSAGE_MAP(CMenuFrame, CFrameWnd)
  ON_COMMAND(kCmdNew, OnNew)
  ON_COMMAND(kCmdOpen, OnOpen)
  ON_COMMAND(kCmdGrey, OnGrey)
  ON_UPDATE_COMMAND_UI(kCmdGrey, OnUpdateGrey)
  ON_COMMAND(kCmdTick, OnTick)
  ON_UPDATE_COMMAND_UI(kCmdTick, OnUpdateTick)
  ON_COMMAND(kCmdDeep, OnDeep)
  ON_COMMAND(kCmdTop, OnTop)
  ON_COMMAND(kCmdSecond, OnSecond)
END_MESSAGE_MAP()
