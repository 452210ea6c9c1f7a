// Stand-ins until the picture file's reader holds the evaluation panels' pictures.
#include "dialogs/reports/ArmGroupPanels.h"

bool ReadArmGroupPanelPicture(CArmGroupFile*, int, std::vector<u8>* pixels, CArmGroupEntry*) {
  if (pixels) pixels->clear();
  return false;
}
