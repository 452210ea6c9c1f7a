// Writes the synthetic data set into the folder named on the command line.
#include <cstdio>
#include <string>

#include "tools/datagen/pictures/ArmGroupWriter.h"
#include "tools/datagen/world/MapWriter.h"
#include "tools/datagen/MediaWriter.h"
#include "tools/datagen/MessageWriter.h"
#include "tools/datagen/world/NameFileWriter.h"
#include "tools/datagen/pictures/PictureWriter.h"
#include "tools/datagen/pictures/ReportWriter.h"
#include "tools/datagen/world/ScenarioWriter.h"
#include "tools/datagen/SceneWriter.h"
#include "tools/datagen/battle/WarMapWriter.h"
#include "tools/datagen/battle/WarPackWriter.h"

// Runs the writers in turn and stops at the first failure, leaving what earlier steps wrote in the
// folder. The exit code is 2 for a wrong argument count, 1 for a failed step and 0 only when all
// steps succeed.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
    return 2;
  }
  const char* folder = argv[1];
  // Only the message and name writers fill this text. The other steps report a bare bool, so their
  // messages list the files of the step, not the one that failed.
  std::string error;
  if (!WriteDefaultMessageFile(folder, &error)) {
    std::fprintf(stderr, "Message.zd: %s\n", error.c_str());
    return 1;
  }
  // Generated once and passed on to the map files, the scenarios and the pictures, so that they
  // all describe the same world. A second map from another seed for one of them would break that
  // match.
  const CGeneratedMap map = GenerateMap(kDefaultMapSeed);
  if (!WriteMapFiles(folder, map)) {
    std::fprintf(stderr, "MapFix.zd, MapVar1.zd .. MapVar4.zd: not written\n");
    return 1;
  }
  if (!WriteDefaultNameFile(folder, &error)) {
    std::fprintf(stderr, "NewName.zd: %s\n", error.c_str());
    return 1;
  }
  if (!WriteWarMap(folder)) {
    std::fprintf(stderr, "WarMap.zd: not written\n");
    return 1;
  }
  if (!WriteSceneFiles(folder)) {
    std::fprintf(stderr, "SmBack.zd, SmChara.zd, SmKomono.zd: not written\n");
    return 1;
  }
  if (!WriteWarPicturePacks(folder)) {
    std::fprintf(stderr, "WLandCG.zd, WHurdCG.zd, WInstCG.zd, WMarkCG.zd, WCorpsCG.zd: not written\n");
    return 1;
  }
  if (!WriteScenarioFiles(folder, map)) {
    std::fprintf(stderr, "SceDat1.zd .. SceDat4.zd: not written\n");
    return 1;
  }
  if (!WritePictures(folder, map)) {
    std::fprintf(stderr, "ZD.bmp, Tovi.bmp, LargeMap.bmp, the picture sheets, MainCG.zd, the small maps: not written\n");
    return 1;
  }
  if (!WriteArmGroupFile(folder)) {
    std::fprintf(stderr, "ArmGroup.zd: not written\n");
    return 1;
  }
  if (!WriteReportPictures(folder)) {
    std::fprintf(stderr, "CHRONICL.bmp: not written\n");
    return 1;
  }
  if (!WriteMedia(folder)) {
    std::fprintf(stderr, "Op.avi, Ed.avi, Se00.wav .. Se61.wav: not written\n");
    return 1;
  }
  return 0;
}
