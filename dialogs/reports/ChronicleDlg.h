// The chronicle window: one nation's five histories (world, own nation, war, culture: pages of
// dated lines; kings: a page per recorded reign with the king's face), and their text export.
#pragma once
#include <string>
#include <vector>

#include "app/dialogs/Tarvas3Dlg.h"
#include "dialogs/Chronicle.h"

class CCanvas8;
class CDIB;
class CNation;
class CScrollBar;
class CVOWindow;

constexpr int kChronicleHistoryCount = 5;
constexpr int kChronicleAllHistories = 5;  // the export of all five
constexpr int kChronicleKings = 4;
constexpr int kChroniclePageLines = 23;

class CChronicleDlg : public CTarvas3Dlg {
 public:
  static constexpr s16 kPageWidth = 752;
  static constexpr s16 kPageHeight = 432;

  CChronicleDlg(CNation* nation, CWnd* parent);
  ~CChronicleDlg() override;
  // Nothing (cancel) without a main frame or while it is minimised: the autoplayer and the
  // world's own tests see no window.
  INT_PTR DoModal() override;

  // What the window shows: the history (-1 none), the first line or the reign, the lines.
  int CurrentHistory() const { return m_history; }
  int Position() const { return m_position; }
  const std::vector<std::string>& Lines() const { return m_lines; }
  const CCanvas8* PageCanvas() const { return m_page; }
  CNation* Nation() const { return m_nation; }
  int ReignCount() const { return static_cast<int>(m_reigns.GetCount()); }

  // A press of 1741 + n.
  void SelectHistory(int n);

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  void OnDestroy();

 private:
  void Layout();
  bool BuildPictures();
  void DrawEventPage(int first);
  void DrawReignPage(int index);
  void PageReigns(int step);
  CVOWindow* PageWindow();
  void Redraw();

  CNation* m_nation;
  CChronicleEventList m_events[4];
  CChronicleReignList m_reigns;
  int m_history = -1;
  int m_position = 0;
  std::vector<std::string> m_lines;
  std::vector<u8> m_background;
  CCanvas8* m_page = nullptr;
  CDIB* m_pageImage = nullptr;
  CScrollBar* m_scroll = nullptr;
  HFONT m_font = nullptr;

  DECLARE_MESSAGE_MAP()
};

// The lines of an event history: a blank line between years, the date before the first event
// of a year or a season, twelve blanks before the others.
void BuildChronicleLines(const CChronicleEventList& events, std::vector<std::string>* lines);
// The export's text of the nation, history 0..4 alone or all five (5), lines ended by a
// carriage return and a line feed, as the file holds it.
void WriteChronicleText(CChronicle& chronicle, const CNation* nation, int history, std::string* text);
// The file name the export offers: "name#scenario.txt", characters no file name may hold as '_'.
std::string ChronicleFileName(const CNation* nation);
// Asks for a file of the user's folder and writes the text there whole (a temporary file
// renamed when complete). False when cancelled or when the file could not be written (the
// message then names it, and an older file of the name stays as it was).
bool ExportChronicle(CChronicle& chronicle, CWnd* owner, CNation* nation, int history);

// The export's file choice: the bare name chosen (in the user's folder), false when cancelled.
// Tests answer it; the default is the file dialog (template 853).
struct CChronicleExportServices {
  bool (*m_chooseFile)(CWnd* owner, const std::string& defaultName, std::string* name);
};
extern CChronicleExportServices g_ChronicleExportServices;
void ResetChronicleExportServices();
// The file dialog itself: the default name in its edit, the user's .txt files listed, a bare
// name only, and the question before an existing file is replaced.
bool RunChronicleSaveDialog(CWnd* owner, const std::string& defaultName, std::string* name);
