// Stand-ins for the document's face sheets until the document reads them.
#include "app/frame/Tarvas3Doc.h"

namespace {

bool NoFace(CGeneral*, u8*) { return false; }
bool NoWomanFace(CWife*, u8*) { return false; }

}  // namespace

CFaceCellServices g_FaceCellServices = {NoFace, NoWomanFace};

void ResetFaceCellServices() { g_FaceCellServices = CFaceCellServices{NoFace, NoWomanFace}; }

bool CTarvas3Doc::ReadFaceCell(CGeneral* person, u8* destination) {
  return g_FaceCellServices.m_readFaceCell(person, destination);
}

bool CTarvas3Doc::ReadWomanFaceCell(CWife* consort, u8* destination) {
  return g_FaceCellServices.m_readWomanFaceCell(consort, destination);
}
