/*
 * Shows a nation's chronicle in a modal window and writes it out as a text file. When the window
 * opens, the events of four histories and the reigns are collected; choosing a history then turns
 * its events into lines or shows one reign per page. Pages are painted over a saved background in
 * an off-screen canvas, whose image the page control asks for by message. The export collects
 * afresh from the chronicle and takes its file name from a replaceable chooser. m_position is
 * shared: the first visible line for events, the page index for reigns.
 */
#include "dialogs/reports/ChronicleDlg.h"
#include "dialogs/reports/Rankings.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "app/boxes/GameMessages.h"
#include "app/frame/PhaseDialogs.h"
#include "app/frame/Tarvas3Doc.h"
#include "events/EventPictureDlg.h"
#include "framework/pictures/Canvas8.h"
#include "framework/pictures/DIB.h"
#include "framework/visual/VOCtrl.h"
#include "platform/controls/Button.h"
#include "platform/controls/ScrollBar.h"
#include "platform/controls/lists/ListBox.h"
#include "platform/files/Files.h"
#include "res/Resource.h"
#include "world/World.h"
#include "world/nation/Nation.h"

namespace {

constexpr int kCommandPhase = 3;
constexpr u8 kTextColour = 223;
constexpr s16 kLinesX = 32;
constexpr s16 kLinesTop = 32;
constexpr s16 kLinesBottom = 400;
constexpr const char* kHistoryTitles[kChronicleHistoryCount] = {"세계사", "자국사", "전쟁사", "문화사", "국왕사"};

// Stops at the field's size, so a text that fills its field without a closing zero is still read
// within bounds.
std::string FieldText(const char* field, std::size_t size) { return std::string(field, strnlen(field, size)); }
std::string EventText(const CChronicleEvent* e) { return FieldText(e->Text(), CChronicleEvent::kTextSize); }

// A season past 5 (a damaged save) has no name.
const char* SeasonNameOf(const CChronicleEvent* e) {
  const char* name = e->Season() <= 5 ? e->SeasonName() : "";
  return name != nullptr ? name : "";
}

// The width is fixed so that lines without a date can be indented to match: 4 digits, 2 bytes for
// 년, a space and 4 bytes of season make 11, plus the gap. The file's gap of 3 gives 14 and the
// page's gap of 1 gives 12, the lengths of the blank fills. A longer season name would break the
// alignment.
std::string DatePrefix(const CChronicleEvent* e, const char* gap) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%4d년 %-4s%s", static_cast<int>(e->Year()), SeasonNameOf(e), gap);
  return buffer;
}

void CollectHistory(CChronicle& chronicle, int history, const CNation* nation, CChronicleEventList& list) {
  switch (history) {
    case 0: chronicle.CollectWorldEvents(list); break;
    case 1: chronicle.CollectNationEvents(list, nation); break;
    case 2: chronicle.CollectWarEvents(list, nation); break;
    default: chronicle.CollectCultureEvents(list, nation); break;
  }
}

// Each event is compared only with the one before it, so the grouping follows the order of the
// list. Events of one season share a date, a new season in the same year repeats the full date,
// and a new year also gets a blank line before it.
void WriteEventBody(const CChronicleEventList& events, std::string& out) {
  const CChronicleEvent* previous = nullptr;
  for (const CChronicleEvent* e : events) {
    const bool newYear = previous != nullptr && e->Year() != previous->Year();
    if (newYear) out += '\n';
    if (previous == nullptr || newYear || e->Season() != previous->Season())
      out += DatePrefix(e, "   ");
    else
      out += std::string(14, ' ');
    out += EventText(e);
    out += '\n';
    previous = e;
  }
}

void WriteReignBody(const CChronicleReignList& reigns, std::string& out) {
  for (const CChronicleReign* r : reigns) {
    out += r->Title();
    out += "\n\n";
    const std::string epithet = r->EpithetLine();
    if (!epithet.empty()) out += epithet + "\n";
    out += "\n\n";
    out += r->EndLine();
    out += '\n';
    out += r->SuccessionLine();
    out += "\n\n";
    out += r->SummaryForFile();
    out += "\n\n";
  }
}

bool ChooseFileByDialog(CWnd* owner, const std::string& defaultName, std::string* name) {
  return RunChronicleSaveDialog(owner, defaultName, name);
}

// The export's file choice.
class CChronicleSaveDlg : public CTarvas3Dlg {
 public:
  CChronicleSaveDlg(const std::string& defaultName, CWnd* parent)
      : CTarvas3Dlg(IDD_CHRONICLE_SAVE, parent), m_name(defaultName) {}
  std::string m_name;

 protected:
  BOOL OnInitDialog() override {
    CTarvas3Dlg::OnInitDialog();
    SetDlgItemText(IDC_SAVE_NAME, m_name.c_str());
    if (auto* files = dynamic_cast<CListBox*>(GetDlgItem(IDC_SAVE_FILES))) {
      std::vector<std::string> names;
      std::error_code error;
      // The error_code forms make an unreadable folder end the loop instead of throwing. The
      // iterator promises no order, hence the sort below.
      for (std::filesystem::directory_iterator it(GetUserFolder(), error), end; !error && it != end; it.increment(error)) {
        const std::string n = it->path().filename().string();
        if (n.size() > 4 && n.compare(n.size() - 4, 4, ".txt") == 0 && it->is_regular_file(error)) names.push_back(n);
      }
      std::sort(names.begin(), names.end());
      for (const std::string& n : names) files->AddString(n.c_str());
    }
    return TRUE;
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (LOWORD(wParam) == IDC_SAVE_FILES && HIWORD(wParam) == LBN_SELCHANGE) {
      auto* files = dynamic_cast<CListBox*>(GetDlgItem(IDC_SAVE_FILES));
      std::string text;
      if (files != nullptr && files->GetText(files->GetCurSel(), text) != LB_ERR) SetDlgItemText(IDC_SAVE_NAME, text.c_str());
      return TRUE;
    }
    return CTarvas3Dlg::OnCommand(wParam, lParam);
  }
  // Each refusal returns without calling the base class, which keeps the window open with the
  // typed text; m_name takes the new name only once the checks have passed.
  void OnOK() override {
    CWnd* edit = GetDlgItem(IDC_SAVE_NAME);
    std::string name = edit != nullptr ? edit->GetWindowText() : std::string();
    while (!name.empty() && name.back() == ' ') name.pop_back();
    while (!name.empty() && name.front() == ' ') name.erase(name.begin());
    if (name.empty()) return;
    // A dot anywhere counts as an extension: "report" becomes "report.txt", "report.old" stays.
    if (name.find('.') == std::string::npos) name += ".txt";
    // Tested after the extension is added, so the name checked is the name handed back.
    if (!IsBareFileName(name.c_str())) {
      GameMessageWait("%s\n파일 이름으로 쓸 수 없습니다", name.c_str());
      return;
    }
    std::string existing;
    const std::string path = GetUserFolder() + "/" + name;
    std::error_code error;
    if (std::filesystem::exists(path, error) && !GameAskYesNo("%s\n이미 있습니다. 바꾸겠습니까?", name.c_str())) return;
    m_name = name;
    CTarvas3Dlg::OnOK();
  }
};

}  // namespace

// ExportChronicle asks for its file name through this pointer, so another chooser can take the
// window's place until the reset.
CChronicleExportServices g_ChronicleExportServices{ChooseFileByDialog};
void ResetChronicleExportServices() { g_ChronicleExportServices = CChronicleExportServices{ChooseFileByDialog}; }

bool RunChronicleSaveDialog(CWnd* owner, const std::string& defaultName, std::string* name) {
  CChronicleSaveDlg dlg(defaultName, owner);
  if (dlg.DoModal() != IDOK) return false;
  *name = dlg.m_name;
  return true;
}

// Groups as WriteEventBody does, with the narrower prefix. The blank line between years is an
// entry of its own, so it counts when scrolling.
void BuildChronicleLines(const CChronicleEventList& events, std::vector<std::string>* lines) {
  lines->clear();
  const CChronicleEvent* previous = nullptr;
  for (const CChronicleEvent* e : events) {
    const bool newYear = previous != nullptr && e->Year() != previous->Year();
    if (newYear) lines->emplace_back();
    std::string line = previous == nullptr || newYear || e->Season() != previous->Season() ? DatePrefix(e, " ")
                                                                                              : std::string(12, ' ');
    line += EventText(e);
    lines->push_back(std::move(line));
    previous = e;
  }
}

// The text is built with bare line feeds and converted at the end. The history index picks one
// section, or kChronicleAllHistories takes them all; a null nation leaves the title without a
// name.
void WriteChronicleText(CChronicle& chronicle, const CNation* nation, int history, std::string* text) {
  std::string out;
  const std::string name = nation != nullptr ? FieldText(nation->Name(), 64) : std::string();
  out += name + "견문록\n";
  const u32 scenario = g_World.Option(kOptionScenario);
  const char* scenarioName = ScenarioName(scenario);
  out += std::string("          (시나리오 ") + (scenarioName != nullptr ? scenarioName : "") + ")\n";
  for (int h = 0; h < kChronicleHistoryCount; ++h) {
    if (history != kChronicleAllHistories && history != h) continue;
    out += '\n';
    out += kHistoryTitles[h];
    out += '\n';
    out += std::string(40, '-');
    out += '\n';
    if (h == kChronicleKings) {
      CChronicleReignList reigns;
      chronicle.CollectReigns(reigns, nation);
      WriteReignBody(reigns, out);
    } else {
      CChronicleEventList events;
      CollectHistory(chronicle, h, nation, events);
      WriteEventBody(events, out);
    }
  }
  // The file is written in text mode.
  text->clear();
  text->reserve(out.size() + out.size() / 16);
  for (char c : out) {
    if (c == '\n') *text += '\r';
    *text += c;
  }
}

// Makes the suggested name from the nation and the scenario option plus one: with option 0, the
// name A/B gives A_B#1.txt and an empty name gives _#1.txt.
std::string ChronicleFileName(const CNation* nation) {
  const std::string name = nation != nullptr ? FieldText(nation->Name(), 64) : std::string();
  std::string safe;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    // The second byte is copied unchecked, because it may have the value of an ordinary character
    // without being one and replacing it would split the pair. A lead byte at the very end has no
    // partner and becomes an underscore below.
    if (c >= 0x81 && i + 1 < name.size()) {  // a double-byte character stays whole
      safe += name[i];
      safe += name[++i];
      continue;
    }
    const bool bad = c < 0x20 || c == 0x7F || c >= 0x80 || std::strchr("/\\:*?\"<>|", c) != nullptr;
    safe += bad ? '_' : static_cast<char>(c);
  }
  if (safe.empty() || safe == "." || safe == "..") safe = "_" + safe;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "#%u.txt", g_World.Option(kOptionScenario) + 1);
  return safe + buffer;
}

// Returns false without a message when there is no nation or the choice is cancelled, and with one
// when the file cannot be written.
bool ExportChronicle(CChronicle& chronicle, CWnd* owner, CNation* nation, int history) {
  if (nation == nullptr) return false;
  std::string name;
  if (!g_ChronicleExportServices.m_chooseFile(owner, ChronicleFileName(nation), &name)) return false;
  std::string text;
  WriteChronicleText(chronicle, nation, history, &text);
  const std::string path = GetUserFolder() + "/" + name;
  HANDLE file = BeginReplaceFile(name.c_str());
  bool ok = file != INVALID_HANDLE_VALUE;
  if (ok) {
    DWORD written = 0;
    // A short write counts as a failure, so an incomplete text is cancelled and not committed.
    ok = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) && written == text.size();
    if (ok) {
      ok = CommitReplaceFile(file) != FALSE;
    } else {
      CancelReplaceFile(file);
    }
  }
  if (!ok) {
    GameMessageBox("%sが開けません", path.c_str());
    return false;
  }
  GameMessage("텍스트 출력 종료");
  return true;
}

// ---- the window ----

BEGIN_MESSAGE_MAP(CChronicleDlg, CTarvas3Dlg)
  ON_WM_VSCROLL()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CChronicleDlg::CChronicleDlg(CNation* nation, CWnd* parent) : CTarvas3Dlg(IDD_CHRONICLE, parent), m_nation(nation) {
  // The page control comes with the dialog template, and Windows can create it only if its window
  // class is registered beforehand.
  CVOCtrl::RegisterClass();
}

CChronicleDlg::~CChronicleDlg() {
  // Gives back the reference taken in BuildPictures; the image was made from the canvas and goes
  // before it.
  if (m_pageImage != nullptr) m_pageImage->Release();
  delete m_page;
  delete m_scroll;
  if (m_font != nullptr) DeleteObject(m_font);
}

// With the main frame absent or minimised the window is not opened, and the caller gets the same
// result as from closing it.
INT_PTR CChronicleDlg::DoModal() {
  if (!GameMainFrameUp() || GameMainFrameMinimised()) return IDCANCEL;
  return CTarvas3Dlg::DoModal();
}

CVOWindow* CChronicleDlg::PageWindow() { return dynamic_cast<CVOWindow*>(GetDlgItem(IDC_CHRONICLE_PAGE)); }

// The order matters: the scroll bar must exist before Layout can place it, and the canvas and
// background from BuildPictures before SelectHistory, which otherwise returns without drawing.
BOOL CChronicleDlg::OnInitDialog() {
  CTarvas3Dlg::OnInitDialog();
  if (m_nation == nullptr && g_World.Phase() == kCommandPhase && g_World.ActingNationByte() < kNationCount)
    m_nation = g_World.Nation(g_World.ActingNationByte());
  // With no nation the window stays bare, without scroll bar, canvas or collected lists, which is
  // why SelectHistory and OnVScroll test for them.
  if (m_nation == nullptr) return TRUE;
  CChronicle& chronicle = g_World.Chronicle();
  for (int h = 0; h < 4; ++h) CollectHistory(chronicle, h, m_nation, m_events[h]);
  chronicle.CollectReigns(m_reigns, m_nation);
  if (m_reigns.IsEmpty())
    if (CWnd* kings = GetDlgItem(IDC_CHRONICLE_KINGS)) kings->ShowWindow(SW_HIDE);
  m_scroll = new CScrollBar;
  m_scroll->Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(0, 0, 16, kPageHeight), this, IDC_CHRONICLE_SCROLL);
  // The text export is offered.
  if (CWnd* exportButton = GetDlgItem(IDC_CHRONICLE_EXPORT)) {
    exportButton->ShowWindow(SW_SHOW);
    exportButton->EnableWindow(TRUE);
  }
  Layout();
  BuildPictures();
  m_font = CreateFont(-16, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "굴림체");
  if (m_font != nullptr) SendMessageToDescendants(WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE, FALSE);
  SelectHistory(0);
  char caption[128];
  std::snprintf(caption, sizeof caption, "%s견문록", FieldText(m_nation->Name(), 64).c_str());
  SetWindowText(caption);
  // The focus is set here, so the FALSE below tells Windows not to set it again.
  if (CWnd* close = GetDlgItem(IDC_CHRONICLE_CLOSE)) GotoDlgCtrl(close);
  return FALSE;
}

// Positions on the right are counted back from the window width. With a scroll bar of 16 pixels
// and frames of 3, the window is 768 + 16 + 6 = 790 wide, the close button starts at 698, and the
// export button runs from 574 to 694.
void CChronicleDlg::Layout() {
  const int scrollWidth = GetSystemMetrics(SM_CXVSCROLL);
  const int width = 768 + scrollWidth + 2 * GetSystemMetrics(SM_CXDLGFRAME);
  const int height = 508 + GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYDLGFRAME);
  SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  auto place = [this](int id, int x, int y, int w, int h) {
    if (CWnd* c = GetDlgItem(id)) c->MoveWindow(x, y, w, h, FALSE);
  };
  place(IDC_CHRONICLE_PAGE_NO, 664, 8, 96, 16);
  for (int n = 0; n < kChronicleHistoryCount; ++n) place(IDC_CHRONICLE_FIRST + n, 8 + 80 * n, 8, 80, 16);
  place(IDC_CHRONICLE_PAGE, 8, 32, kPageWidth, kPageHeight);
  if (m_scroll != nullptr) m_scroll->MoveWindow(760, 32, scrollWidth, kPageHeight, FALSE);
  place(IDC_CHRONICLE_PREVIOUS, 8, 472, 64, 28);
  place(IDC_CHRONICLE_NEXT, 76, 472, 64, 28);
  place(IDC_HELP_BUTTON, width - 24, 472, 16, 28);
  place(IDC_CHRONICLE_CLOSE, width - 92, 472, 64, 28);
  place(IDC_CHRONICLE_EXPORT, width - 216, 472, 120, 28);
}

bool CChronicleDlg::BuildPictures() {
  CVOWindow* window = PageWindow();
  if (window == nullptr) return false;
  m_background.assign(static_cast<std::size_t>(kPageWidth) * kPageHeight, kTextColour);
  CDIB picture;
  if (picture.LoadFromFile("CHRONICL.bmp")) {
    // Cropping to the page size keeps a larger picture from writing outside m_background; a
    // smaller or missing one leaves the rest of the fill as it was.
    const int w = std::min<int>(picture.GetWidth(), kPageWidth);
    const int h = std::min<int>(picture.GetHeight(), kPageHeight);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const BYTE* p = picture.GetPixelAddress(x, y);
        if (p != nullptr && *p != 0) m_background[static_cast<std::size_t>(y) * kPageWidth + x] = *p;
      }
  }
  m_page = new CCanvas8(kPageWidth, kPageHeight);
  m_pageImage = m_page->MakeDIB(ScenePalette());
  if (m_pageImage == nullptr) return false;
  m_pageImage->AddRef();
  window->SetPaletteMode(1);
  window->ResetBuffer(m_pageImage);
  window->FitWindowToImage(0);
  return true;
}

// Answers the page control's requests. The image pointer is lent without a further reference, and
// before the image exists the request goes to the base class.
LRESULT CChronicleDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case VOCM_GETIMAGE:
      if (m_pageImage == nullptr) break;
      *reinterpret_cast<CDIB**>(lParam) = m_pageImage;
      return 1;
    case VOCM_GETVOLIST:
    case VOCM_UPDATEHINT:
      return 0;
    default:
      break;
  }
  return CTarvas3Dlg::WindowProc(message, wParam, lParam);
}

void CChronicleDlg::Redraw() {
  if (CVOWindow* window = PageWindow()) {
    RECT all{0, 0, kPageWidth, kPageHeight};
    window->AddDirtyRect(&all);
  }
}

// Choosing the current history again does nothing, which keeps the scroll position. The button is
// marked before the page is tested, while m_history changes only when there is a page to draw on.
void CChronicleDlg::SelectHistory(int n) {
  if (n < 0 || n >= kChronicleHistoryCount || n == m_history) return;
  CheckRadioButton(IDC_CHRONICLE_FIRST, IDC_CHRONICLE_KINGS, IDC_CHRONICLE_FIRST + n);
  CVOWindow* window = PageWindow();
  if (window == nullptr || m_page == nullptr || m_pageImage == nullptr || m_background.empty()) return;
  m_history = n;
  // EndUpdate is called only when this returned nonzero, here and in the other page changes.
  const BOOL outer = window->BeginUpdate();
  const bool kings = n == kChronicleKings;
  for (int id : {IDC_CHRONICLE_PREVIOUS, IDC_CHRONICLE_NEXT, IDC_CHRONICLE_PAGE_NO})
    if (CWnd* c = GetDlgItem(id)) c->ShowWindow(kings ? SW_SHOW : SW_HIDE);
  if (m_scroll != nullptr) m_scroll->ShowWindow(kings ? SW_HIDE : SW_SHOW);
  m_position = 0;
  if (kings) {
    const BOOL paging = m_reigns.GetCount() > 1 ? TRUE : FALSE;
    for (int id : {IDC_CHRONICLE_PREVIOUS, IDC_CHRONICLE_NEXT})
      if (CWnd* c = GetDlgItem(id)) c->EnableWindow(paging);
    DrawReignPage(0);
  } else {
    BuildChronicleLines(m_events[n], &m_lines);
    DrawEventPage(0);
    if (m_scroll != nullptr) {
      SCROLLINFO info{};
      info.cbSize = sizeof info;
      info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
      const int lines = static_cast<int>(m_lines.size());
      info.nMin = 0;
      // The range counts line indexes: 50 lines give 0 to 49. An empty list gives 0 to 0 with a
      // page of 1, and a list shorter than a page gets a page of its own length, so there is
      // nowhere to scroll.
      info.nMax = lines < 2 ? 0 : lines - 1;
      info.nPage = static_cast<UINT>(std::clamp(lines, 1, kChroniclePageLines));
      info.nPos = 0;
      m_scroll->SetScrollInfo(&info, TRUE);
    }
  }
  Redraw();
  if (outer) window->EndUpdate();
}

// Copying the whole background back wipes the earlier text. Rows start at 32 and step by 16 while
// below 400, so 23 fit, the last at 384. A first line past the end leaves the bare page.
void CChronicleDlg::DrawEventPage(int first) {
  std::memcpy(m_page->m_pPixels, m_background.data(), m_background.size());
  m_page->m_nColor = kTextColour;
  s16 y = kLinesTop;
  for (std::size_t i = static_cast<std::size_t>(std::max(first, 0)); i < m_lines.size() && y < kLinesBottom; ++i, y += 16)
    m_page->DrawText(kLinesX, y, m_lines[i].c_str());
}

// The index counts from 0 and the counter from 1: the first of three reigns reads 1/3. The face
// needs a document and an image, which is released once copied; the text is drawn without it too.
void CChronicleDlg::DrawReignPage(int index) {
  std::memcpy(m_page->m_pPixels, m_background.data(), m_background.size());
  m_page->m_nColor = kTextColour;
  const int count = static_cast<int>(m_reigns.GetCount());
  char counter[48];
  std::snprintf(counter, sizeof counter, "페이지 %d/%d", index + 1, count);
  SetDlgItemText(IDC_CHRONICLE_PAGE_NO, counter);
  const CChronicleReign* r = m_reigns.GetAt(index);
  if (r == nullptr) return;
  if (CTarvas3Doc* doc = g_World.DocumentField()) {
    if (CDIB* face = doc->CreateFaceImageOf(r->Face())) {
      CopyFace(face, m_page, 92, 88);
      face->Release();
    }
  }
  m_page->DrawText(174, 96, r->Title());
  m_page->DrawText(174, 120, r->EpithetLine());
  m_page->DrawText(174, 168, r->EndLine());
  m_page->DrawText(174, 200, r->SuccessionLine());
  m_page->DrawText(174, 232, FieldText(r->Summary(), CChronicleReign::kSummarySize).c_str());
}

void CChronicleDlg::PageReigns(int step) {
  CWnd* next = GetDlgItem(IDC_CHRONICLE_NEXT);
  if (m_history != kChronicleKings || next == nullptr || !next->IsWindowVisible()) return;
  const int count = static_cast<int>(m_reigns.GetCount());
  if (count == 0) return;
  // Wraps round at both ends. Adding the count keeps the dividend from going negative: with 3
  // reigns, back from 0 gives (0 - 1 + 3) % 3 = 2 and forward from 2 gives 6 % 3 = 0. The test for
  // 0 above avoids a division by zero.
  m_position = (m_position + step + count) % count;
  CVOWindow* window = PageWindow();
  const BOOL outer = window != nullptr ? window->BeginUpdate() : FALSE;
  DrawReignPage(m_position);
  Redraw();
  if (outer) window->EndUpdate();
}

void CChronicleDlg::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  if (m_scroll == nullptr || pScrollBar != m_scroll) {
    CTarvas3Dlg::OnVScroll(nSBCode, nPos, pScrollBar);
    return;
  }
  int minimum = 0, maximum = 0;
  m_scroll->GetScrollRange(&minimum, &maximum);
  // The furthest start position still fills a page: 50 lines give a maximum of 49 and a last
  // position of 50 minus kChroniclePageLines. A text shorter than a page gives 0.
  const int last = std::max(0, maximum - (kChroniclePageLines - 1));
  int position = m_position;
  switch (nSBCode) {
    case SB_LINEUP: position = std::max(minimum, m_position - 1); break;
    case SB_LINEDOWN: position = std::min(last, m_position + 1); break;
    case SB_PAGEUP: position = std::max(minimum, m_position - kChroniclePageLines); break;
    case SB_PAGEDOWN: position = std::min(last, m_position + kChroniclePageLines); break;
    // The message carries the thumb position in 16 bits. Positions during a drag come under
    // another code and fall to the default, so the page follows only when the thumb is released.
    case SB_THUMBPOSITION: position = std::min(static_cast<int>(static_cast<short>(nPos)), last); break;
    default: return;
  }
  // Skips the redraw when nothing moved, and keeps a reign's page index from being taken for a
  // line number.
  if (position == m_position || m_history < 0 || m_history == kChronicleKings) return;
  m_position = position;
  CVOWindow* window = PageWindow();
  const BOOL outer = window != nullptr ? window->BeginUpdate() : FALSE;
  DrawEventPage(m_position);
  Redraw();
  if (outer) window->EndUpdate();
  // Windows does not move the thumb of a scroll bar by itself, so it is set to the position now
  // shown.
  m_scroll->SetScrollPos(m_position, TRUE);
}

// The history buttons have consecutive ids, so the distance from the first is the history index.
// The export writes all histories whichever one is selected, and the help button is accepted
// without any action.
BOOL CChronicleDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (id >= IDC_CHRONICLE_FIRST && id <= IDC_CHRONICLE_KINGS) {
    SelectHistory(id - IDC_CHRONICLE_FIRST);
    return TRUE;
  }
  switch (id) {
    case IDC_CHRONICLE_PREVIOUS: PageReigns(-1); return TRUE;
    case IDC_CHRONICLE_NEXT: PageReigns(1); return TRUE;
    case IDC_CHRONICLE_EXPORT:
      ExportChronicle(g_World.Chronicle(), this, m_nation, kChronicleAllHistories);
      return TRUE;
    case IDC_HELP_BUTTON: return TRUE;
    case IDC_CHRONICLE_CLOSE: EndDialog(IDCANCEL); return TRUE;
    default: break;
  }
  return CTarvas3Dlg::OnCommand(wParam, lParam);
}

void CChronicleDlg::OnDestroy() { CTarvas3Dlg::OnDestroy(); }
