// The face choice and the cursor tip.
#include "app/boxes/FaceChoiceDlg.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/frame/Tarvas3App.h"
#include "app/frame/Tarvas3Doc.h"
#include "framework/data/DataFile.h"
#include "framework/pictures/Sprite.h"
#include "framework/visual/VOCtrl.h"
#include "platform/window/Look.h"
#include "res/Resource.h"
#include "turn/scenario/ScenarioFile.h"
#include "world/person/General.h"
#include "world/person/Wife.h"
#include "world/World.h"

namespace {

constexpr BYTE kGridColour = 10;
constexpr BYTE kFrameColour = 70;
constexpr BYTE kCheckerColour = 223;
// The picture beneath the checker of blank cells. PersonFaceList leaves it out of the list of all
// faces.
constexpr u16 kNoFace = 617;
constexpr u16 kMenFaceCount = 680;    // the men's sheet: 20 x 34 cells
constexpr u16 kWomenFaceCount = 182;  // the women's sheet's first half: 14 x 13 cells
// The faces get z 1 in ShowPage, so the mark is ordered apart from them.
constexpr int kMarkZ = 2;

CTarvas3Doc* Document() { return g_World.DocumentField(); }

u32 CurrentScenario() { return g_World.Option(kOptionScenario); }

// The records of a section of the current scenario's file, each `stride` bytes, read one by
// one until the one that `match` accepts; false when the file cannot be opened, or the record
// is not found among the section's own records (a short read ends the search).
template <class Match>
bool FindScenarioRecord(std::size_t offset, std::size_t count, std::size_t stride, std::size_t bytes, Match match) {
  // The file is opened once per search. The loop is left only by break or by its own condition, so
  // the handle is closed on each path after a successful open.
  const char* name = ScenarioFileName(CurrentScenario());
  HANDLE file = INVALID_HANDLE_VALUE;
  if (name == nullptr || !OpenFileByMode(&file, name, 0)) return false;
  bool found = false;
  std::vector<u8> record(bytes);
  for (std::size_t i = 0; i < count && !found; ++i) {
    // The stride may be larger than the bytes read, so each record is sought from the start of the
    // file instead of relying on where the last read ended.
    const std::size_t at = offset + i * stride;
    if (SeekFileHandle(file, static_cast<LONG>(at), 0) != at) break;
    if (ReadFileBytes(file, record.data(), static_cast<DWORD>(bytes)) != bytes) break;
    found = match(record.data());
  }
  CloseFileHandle(file);
  return found;
}

}  // namespace

// ---- the scenario's faces ----

bool ScenarioPersonFace(u16 id, u16* face) {
  struct CFixed {
    u16 id, face;
    int scenario;  // -1 every one
  };
  // These entries win over the file. Id 355 gives face 620 only in scenario 0, and 287 gives 92
  // only in scenario 2; in another scenario both fall through to the stored record.
  static constexpr CFixed kFixed[] = {{313, 217, -1}, {314, 87, -1}, {295, 89, -1}, {510, 78, -1},
                                      {509, 147, -1}, {512, 626, -1}, {355, 620, 0}, {287, 92, 2}};
  for (const CFixed& f : kFixed)
    if (f.id == id && (f.scenario == -1 || static_cast<u32>(f.scenario) == CurrentScenario())) {
      *face = f.face;
      return true;
    }
  const CScenarioLayout layout = ScenarioLayout(CurrentScenario());
  u16 stored = 0;
  // The step spans the person and debut sizes together, while only the person part is read. The id
  // is the word at offset 0 and the face the word at offset 46.
  const bool found = FindScenarioRecord(layout.persons, static_cast<std::size_t>(ScenarioPersonCount(CurrentScenario())),
                                        kScenarioPersonBytes + kScenarioDebutBytes, kScenarioPersonBytes,
                                        [id, &stored](const u8* r) {
                                          if (ReadU16At(r) != id) return false;
                                          stored = ReadU16At(r + 46);
                                          return true;
                                        });
  // The caller's value is written only on success. A stored number of 680 or more lies outside the
  // men's sheet and counts as no face.
  if (!found || stored >= kMenFaceCount) return false;
  *face = stored;
  return true;
}

bool ScenarioConsortFace(u8 code, u8* face) {
  // These three codes are answered before the file is opened, so their stored faces are not
  // consulted.
  switch (code) {
    case 57: *face = 54; return true;
    case 111: *face = 160; return true;
    case 112: *face = 173; return true;
    default: break;
  }
  const CScenarioLayout layout = ScenarioLayout(CurrentScenario());
  u8 stored = 0;
  const bool found = FindScenarioRecord(layout.consorts, static_cast<std::size_t>(ScenarioConsortCount(CurrentScenario())),
                                        kScenarioConsortBytes, kScenarioConsortBytes, [code, &stored](const u8* r) {
                                          if (r[0] != code) return false;
                                          stored = r[23];
                                          return true;
                                        });
  // Only 0 to 181 are accepted, the cells of the sheet's first half; a higher byte is treated like
  // a missing record.
  if (!found || stored >= kWomenFaceCount) return false;
  *face = stored;
  return true;
}

std::vector<u16> PersonFaceList(const CGeneral* person, bool allFaces) {
  std::vector<u16> faces;
  // This branch comes before the null test, so the full list needs no person. It holds 661
  // entries: 0 to 663 without the three skipped numbers.
  if (allFaces) {
    for (u16 f = 0; f <= 663; ++f)
      if (f != 599 && f != 616 && f != 617) faces.push_back(f);
    return faces;
  }
  if (person == nullptr) return faces;
  FaceCandidatesOfCulture(faces, person->OriginCulture());
  u16 scenarioFace = 0;
  // A person made in play has no scenario record to look up. For the others the scenario's face
  // goes to the front when the culture's candidates lack it, so it can be chosen on the first
  // page; if it is already listed, it keeps its place and is not doubled.
  if (person->Id() != CGeneral::kIdMadeInPlay && ScenarioPersonFace(person->Id(), &scenarioFace) &&
      std::find(faces.begin(), faces.end(), scenarioFace) == faces.end())
    faces.insert(faces.begin(), scenarioFace);
  return faces;
}

std::vector<u8> ConsortFaceList(const CWife* consort) {
  std::vector<u8> faces;
  if (consort == nullptr) return faces;
  std::vector<u16> candidates;
  ConsortFaceCandidatesOfCulture(candidates, consort->OriginCulture());
  // The list holds bytes, so larger numbers are left out; a cast would turn 300 into 44, a
  // different face.
  for (u16 f : candidates)
    if (f < 256) faces.push_back(static_cast<u8>(f));
  u8 scenarioFace = 0;
  // The lookup takes a byte code, so ids from 255 up are not searched for.
  if (consort->Id() < 255 && ScenarioConsortFace(consort->Id(), &scenarioFace) &&
      std::find(faces.begin(), faces.end(), scenarioFace) == faces.end())
    faces.insert(faces.begin(), scenarioFace);
  return faces;
}

// ---- the dialog ----

IMPLEMENT_DYNAMIC(CFaceChoiceDlg, CTarvas3Dlg)

BEGIN_MESSAGE_MAP(CFaceChoiceDlg, CTarvas3Dlg)
  ON_WM_DESTROY()
  ON_BN_CLICKED(IDC_MESSAGE_BUTTON1, OnPrevious)
  ON_BN_CLICKED(IDC_MESSAGE_BUTTON2, OnNext)
  ON_BN_CLICKED(IDC_HELP_BUTTON, OnHelpButton)
  ON_MESSAGE(VOCM_GETIMAGE, OnGetImage)
  ON_MESSAGE(VOCM_GETVOLIST, OnGetList)
END_MESSAGE_MAP()

CFaceChoiceDlg::CFaceChoiceDlg(CWnd* pParent) : CTarvas3Dlg(IDD_FACE_CHOICE, pParent) { CVOCtrl::RegisterClass(); }

// The grid's objects go first, then the dialog's own references to the pictures. Each pointer may
// still be null, when the dialog was never opened or BuildImages stopped early.
CFaceChoiceDlg::~CFaceChoiceDlg() {
  ClearGrid();
  if (m_pBackground != nullptr) m_pBackground->Release();
  if (m_pFrame != nullptr) m_pFrame->Release();
  if (m_pBlank != nullptr) m_pBlank->Release();
}

void CFaceChoiceDlg::ClearGrid() {
  m_objects.RemoveAll(TRUE);
  // The mark is one of the objects just removed. Clearing the pointer makes MarkChoice create a
  // new one on the next choice instead of moving the old one.
  m_pMark = nullptr;
}

// The grid control asks its parent for its picture with this message. The answer carries no added
// reference, so the dialog remains the owner; before BuildImages has run, the request is refused
// with 0.
LRESULT CFaceChoiceDlg::OnGetImage(WPARAM wParam, LPARAM lParam) {
  auto** answer = reinterpret_cast<CDIB**>(lParam);
  if (wParam != IDC_FACE_GRID || answer == nullptr || m_pBackground == nullptr) return 0;
  *answer = m_pBackground;
  return 1;
}

LRESULT CFaceChoiceDlg::OnGetList(WPARAM wParam, LPARAM lParam) {
  auto** answer = reinterpret_cast<CVisualObjectList**>(lParam);
  if (wParam != IDC_FACE_GRID || answer == nullptr) return 0;
  *answer = &m_objects;
  return 1;
}

void CFaceChoiceDlg::BuildImages() {
  CDIB* face = CreateFace(kNoFace);
  // Without a face there is no header to copy the picture format from, so background, frame and
  // blank all stay null. The other methods test for that.
  if (face == nullptr) return;
  m_pBackground = new CDIB;
  m_pBackground->AddRef();
  m_pBackground->CreateLike(face->GetHeader(), kGridWidth, -kGridHeight, kGridColour);
  m_pFrame = new CSprite;
  m_pFrame->AddRef();
  m_pFrame->CreateLike(face->GetHeader(), 68, -84, 0);
  for (int y = 0; y < 84; ++y)
    for (int x = 0; x < 68; ++x) {
      const bool outer = x == 0 || y == 0 || x == 67 || y == 83;
      const bool inner = (x == 1 || x == 65 || y == 1 || y == 81) && x >= 1 && x <= 65 && y >= 1 && y <= 81;
      if (outer || inner)
        if (BYTE* p = m_pFrame->GetPixelAddress(x, y)) *p = kFrameColour;
    }
  // The frame was filled with colour 0, so with this key only the lines drawn above cover the
  // chosen face.
  m_pFrame->m_nColorKey = 0;
  // Face 617 under a checker of colour 223.
  m_pBlank = face;
  for (int y = 0; y < m_pBlank->GetHeight(); ++y)
    for (int x = 0; x < m_pBlank->GetWidth(); ++x)
      if ((x + y) % 2 == 0)
        if (BYTE* p = m_pBlank->GetPixelAddress(x, y)) *p = kCheckerColour;
}

void CFaceChoiceDlg::Layout() {
  constexpr int kMargin = 10;
  CWnd* grid = GetDlgItem(IDC_FACE_GRID);
  if (grid == nullptr) return;
  CRect title, counter, button;
  // These rectangles are in screen coordinates while MoveWindow takes the dialog's, so only their
  // widths and heights are used.
  GetDlgItem(IDC_FACE_PROMPT)->GetWindowRect(&title);
  GetDlgItem(IDC_FACE_COUNTER)->GetWindowRect(&counter);
  GetDlgItem(IDOK)->GetWindowRect(&button);
  const int width = kGridWidth + 2 * kMargin;
  GetDlgItem(IDC_FACE_PROMPT)->MoveWindow(kMargin, kMargin, title.Width(), title.Height(), TRUE);
  GetDlgItem(IDC_FACE_COUNTER)->MoveWindow(width - kMargin - counter.Width(), kMargin, counter.Width(), counter.Height(), TRUE);
  const int gridTop = kMargin + std::max<int>(title.Height(), counter.Height()) + 4;
  grid->MoveWindow(kMargin, gridTop, kGridWidth, kGridHeight, TRUE);
  const int row = gridTop + kGridHeight + kMargin;
  int x = kMargin;
  for (int id : {IDC_MESSAGE_BUTTON1, IDC_MESSAGE_BUTTON2}) {
    CRect r;
    GetDlgItem(id)->GetWindowRect(&r);
    GetDlgItem(id)->MoveWindow(x, row, r.Width(), r.Height(), TRUE);
    x += r.Width() + kMargin;
  }
  x = width - kMargin;
  // This row is filled from the right edge leftwards, so OK ends up as the leftmost of the three
  // and help as the rightmost.
  for (int id : {IDC_HELP_BUTTON, IDCANCEL, IDOK}) {
    CRect r;
    GetDlgItem(id)->GetWindowRect(&r);
    x -= r.Width();
    GetDlgItem(id)->MoveWindow(x, row, r.Width(), r.Height(), TRUE);
    x -= kMargin;
  }
  SetWindowPos(nullptr, 0, 0, width + 2 * GetSystemMetrics(SM_CXDLGFRAME),
               row + button.Height() + kMargin + GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYDLGFRAME),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The order matters: the base call comes first, BuildImages must precede ResetBuffer, which is
// given the background, and ShowPage needs the blank picture to fill unused cells.
BOOL CFaceChoiceDlg::OnInitDialog() {
  CTarvas3Dlg::OnInitDialog();
  Layout();
  BuildImages();
  if (auto* grid = dynamic_cast<CVOWindow*>(GetDlgItem(IDC_FACE_GRID))) {
    grid->ResetBuffer(m_pBackground);
    grid->FitWindowToImage(0);
  }
  ShowPage();
  return TRUE;
}

void CFaceChoiceDlg::Redraw() {
  if (auto* grid = dynamic_cast<CVOWindow*>(GetDlgItem(IDC_FACE_GRID))) {
    grid->RedrawAll();
    grid->InvalidateRect(nullptr, FALSE);
  }
}

// Rebuilds the grid's objects from the current page. Cells past the end of the list get the blank,
// and a picture that could not be made leaves its cell without an object. Turning the page also
// drops the choice and disables OK.
void CFaceChoiceDlg::ShowPage() {
  ClearGrid();
  for (int cell = 0; cell < kPerPage; ++cell) {
    const int index = m_nPage * kPerPage + cell;
    CDIB* picture = index < FaceCount() ? CreateFace(FaceAt(index)) : m_pBlank;
    if (picture == nullptr) continue;
    // A new face comes with its reference for the object; the blank is shared.
    if (picture == m_pBlank) picture->AddRef();
    auto* object = new CVisualObject;
    object->SetImage(picture);
    object->SetPos(kCellWidth * (cell % kColumns), kCellHeight * (cell / kColumns));
    object->SetZ(1);
    // The face's list index with its cell; a blank cell carries -1.
    object->SetTag(index < FaceCount() ? index : -1, cell);
    m_objects.Add(object);
  }
  char counter[16];
  std::snprintf(counter, sizeof counter, "%2d/%2d", m_nPage + 1, m_nPageCount);
  m_strCounter = counter;
  // The objects, counter text and choice are kept up to date even without a window; only the
  // controls need one.
  if (m_hWnd != nullptr) {
    SetDlgItemText(IDC_FACE_COUNTER, counter);
    GetDlgItem(IDC_MESSAGE_BUTTON1)->EnableWindow(m_nPageCount >= 2);
    GetDlgItem(IDC_MESSAGE_BUTTON2)->EnableWindow(m_nPageCount >= 2);
    GetDlgItem(IDOK)->EnableWindow(FALSE);
  }
  m_nChosenIndex = m_nChosenCell = m_nChosenFace = -1;
  Redraw();
}

// Wraps around: from page 0 it goes to the last page, as NextPage goes from the last to page 0.
void CFaceChoiceDlg::PreviousPage() {
  m_nPage = m_nPage > 0 ? m_nPage - 1 : m_nPageCount - 1;
  ShowPage();
}

void CFaceChoiceDlg::NextPage() {
  m_nPage = m_nPage + 1 < m_nPageCount ? m_nPage + 1 : 0;
  ShowPage();
}

void CFaceChoiceDlg::MarkChoice() {
  if (m_nChosenCell < 0 || m_pFrame == nullptr) return;
  if (m_pMark == nullptr) {
    // The object gets a reference of its own, so the frame survives the ClearGrid of each page
    // change and can be used again.
    m_pFrame->AddRef();
    m_pMark = new CVisualObject;
    m_pMark->SetImage(m_pFrame);
    m_pMark->SetZ(kMarkZ);
    m_pMark->SetTag(-1, -1);
    // The frame starts one pixel up and left of the face, so cell 0 puts it at (-1, -1).
    m_pMark->SetPos(kCellWidth * (m_nChosenCell % kColumns) - 1, kCellHeight * (m_nChosenCell / kColumns) - 1);
    m_objects.Add(m_pMark);
  } else {
    m_pMark->SetPos(kCellWidth * (m_nChosenCell % kColumns) - 1, kCellHeight * (m_nChosenCell / kColumns) - 1);
    // The object is already in the list, so after the move it is only sorted anew, not added a
    // second time.
    m_objects.Resort(m_pMark);
  }
  Redraw();
}

void CFaceChoiceDlg::OnGridClick(CVisualObject* pObject, bool doubleClick) {
  if (pObject == nullptr || pObject == m_pMark) return;
  INT_PTR cell = 0;
  const int index = pObject->GetTag(&cell);
  // Blank cells carry the tag -1 and end here, leaving an earlier choice as it was.
  if (index < 0 || index >= FaceCount()) return;
  m_nChosenIndex = index;
  m_nChosenCell = static_cast<int>(cell);
  m_nChosenFace = FaceAt(index);
  // The choice is stored before this point because OnOK returns m_nChosenFace. The dialog is
  // closing, so neither the mark nor the button is updated.
  if (doubleClick) {
    OnOK();
    return;
  }
  if (m_hWnd != nullptr) GetDlgItem(IDOK)->EnableWindow(TRUE);
  MarkChoice();
}

BOOL CFaceChoiceDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_FACE_GRID) {
    const WORD code = HIWORD(wParam);
    if (code == VOCN_LBUTTONDOWN || code == VOCN_LBUTTONDBLCLK)
      OnGridClick(reinterpret_cast<CVisualObject*>(lParam), code == VOCN_LBUTTONDBLCLK);
    // Every notification of the grid counts as handled, including those that do nothing here; the
    // base class sees only other controls.
    return TRUE;
  }
  return CTarvas3Dlg::OnCommand(wParam, lParam);
}

// Ends with the face number, not the list index. Face 0 is a valid result, so callers must compare
// with -1, which OnCancel returns, and not test for zero.
void CFaceChoiceDlg::OnOK() { EndDialog(m_nChosenFace); }

void CFaceChoiceDlg::OnCancel() { EndDialog(-1); }

void CFaceChoiceDlg::OnHelpButton() { CTarvas3App::ShowHelpContext(6060); }

void CFaceChoiceDlg::OnDestroy() {
  CTarvas3Dlg::OnDestroy();
}

CPersonFaceDlg::CPersonFaceDlg(CGeneral* person, bool allFaces, CWnd* pParent)
    : CFaceChoiceDlg(pParent), m_pPerson(person), m_bAllFaces(allFaces), m_faces(PersonFaceList(person, allFaces)) {
  // Rounds up, with at least one page, so an empty list still shows a page of blank cells.
  m_nPageCount = std::max<int>(1, (FaceCount() + kPerPage - 1) / kPerPage);
}

CDIB* CPersonFaceDlg::CreateFace(u16 face) const {
  CTarvas3Doc* doc = Document();
  return doc != nullptr ? doc->CreateFaceImageOf(face) : nullptr;
}

CConsortFaceDlg::CConsortFaceDlg(CWife* consort, CWnd* pParent)
    : CFaceChoiceDlg(pParent), m_pConsort(consort), m_faces(ConsortFaceList(consort)) {
  m_nPageCount = FaceCount() / kPerPage + 1;
}

CDIB* CConsortFaceDlg::CreateFace(u16 face) const {
  CTarvas3Doc* doc = Document();
  if (doc == nullptr) return nullptr;
  // The blank cell shows a man's face under its checker.
  return face == kNoFace ? doc->CreateFaceImageOf(face) : doc->CreateWomanFaceImageOf(face);
}

int ChoosePersonFace(CGeneral* person, bool allFaces, CWnd* pParent) {
  CPersonFaceDlg dialog(person, allFaces, pParent);
  return static_cast<int>(dialog.DoModal());
}

int ChooseConsortFace(CWife* consort, CWnd* pParent) {
  CConsortFaceDlg dialog(consort, pParent);
  return static_cast<int>(dialog.DoModal());
}

// ---- the cursor tip ----

IMPLEMENT_DYNAMIC(CCursorTipDlg, CTarvas3Dlg)

BEGIN_MESSAGE_MAP(CCursorTipDlg, CTarvas3Dlg)
  ON_WM_PAINT()
  ON_WM_TIMER()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CCursorTipDlg::CCursorTipDlg(const char* text, CWnd* pParent)
    : CTarvas3Dlg(IDD_CURSOR_TIP, pParent), m_strText(text ? text : "") {}

// The font is created on first use and kept, so OnInitDialog measures the text with the same font
// that OnPaint draws with. A failed creation is tried again at the next call.
CFont* CCursorTipDlg::TipFont() {
  if (m_font.m_hObject == nullptr &&
      !m_font.CreateFont(12, 6, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, HANGUL_CHARSET, 0, 0, 0, 0, "굴림체"))
    return nullptr;
  return &m_font;
}

// Normally 20 pixels below the cursor. With a work area of 1024 by 768 and a tip of 50 by 20, a
// cursor at (1000, 750) gives (974, 726): shifted left to end at the right edge, and flipped above
// the cursor.
CPoint CCursorTipDlg::TipPosition(POINT cursor, SIZE size, const RECT& workArea) {
  CPoint at(cursor.x, cursor.y + 20);
  if (cursor.x + size.cx > workArea.right) at.x = workArea.right - size.cx;
  if (cursor.y + size.cy + 16 > workArea.bottom) at.y = cursor.y - size.cy - 4;
  return at;
}

BOOL CCursorTipDlg::OnInitDialog() {
  CTarvas3Dlg::OnInitDialog();
  CRect text(0, 0, 0, 0);
  if (CFont* font = TipFont(); font != nullptr && !m_strText.empty()) {
    CClientDC dc(this);
    CFont* old = dc.SelectObject(font);
    // DT_CALCRECT draws nothing and only grows the rectangle to fit the text. The flags otherwise
    // match those in OnPaint, so that measured and drawn text agree.
    dc.DrawText(m_strText.c_str(), static_cast<int>(m_strText.size()), &text, DT_CALCRECT | DT_LEFT | DT_NOPREFIX);
    dc.SelectObject(old);
  }
  // The 6 pixels cover the inset of 2 on each side in OnPaint and leave 2 over.
  const CSize size(text.Width() + 6, text.Height() + 6);
  RECT work;
  GetWorkAreaRect(&work);
  POINT cursor;
  GetCursorPos(&cursor);
  const CPoint at = TipPosition(cursor, size, work);
  SetWindowPos(nullptr, at.x, at.y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(nullptr, TRUE);
  SetTimer(kTimerId, kShowMs);
  return TRUE;
}

void CCursorTipDlg::OnPaint() {
  // The paint object is made before any early return, because it validates the window; without it
  // Windows would keep sending WM_PAINT.
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, GetSysColor(COLOR_INFOBK));
  CFont* font = TipFont();
  if (font == nullptr || m_strText.empty()) return;
  CFont* old = dc.SelectObject(font);
  dc.SetTextColor(GetSysColor(COLOR_INFOTEXT));
  dc.SetBkMode(TRANSPARENT);
  CRect inside = client;
  inside.DeflateRect(2, 2);
  dc.DrawText(m_strText.c_str(), static_cast<int>(m_strText.size()), &inside, DT_LEFT | DT_NOPREFIX);
  dc.SelectObject(old);
}

void CCursorTipDlg::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kTimerId) {
    // Destroying the window runs OnDestroy, which stops the timer, so nothing may use the window
    // afterwards.
    DestroyWindow();
    return;
  }
  CTarvas3Dlg::OnTimer(nIDEvent);
}

void CCursorTipDlg::OnDestroy() {
  KillTimer(kTimerId);
  CTarvas3Dlg::OnDestroy();
}

// Nothing is deleted here: the C++ object outlives its window, and its owner has to dispose of it.
void CCursorTipDlg::PostNcDestroy() {}
