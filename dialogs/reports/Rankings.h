// The two rankings of the information menu: the five strongest nations on a picture board and
// the ten cities of the highest level in each technology, under ten tabs.
#pragma once
#include <vector>

#include "app/dialogs/Tarvas3Dlg.h"
#include "dialogs/reports/ArmGroupFile.h"
#include "platform/controls/TabCtrl.h"

class CCanvas8;
class CCity;
class CDIB;
class CNation;

struct CPowerRank {
  CNation* nation;
  int rank;  // 1, 2, ...: equal powers do not share a number
};
// Every existing nation by national power, a player's nation first at equal power, otherwise
// in nation index order.
std::vector<CPowerRank> PowerRankOrder();

struct CCultureRank {
  CCity* city;
  int level;
  int rank;  // equal levels share a number, the next lower level gets the next one
};
// The placed cities by their level in technology t (0..9), those with the technology's
// facility first at equal level (the later of them first), then the others in city order;
// at most `count` rows.
std::vector<CCultureRank> CultureRankOrder(int technology, int count = 10);

class CPowerRankDlg : public CTarvas3Dlg {
 public:
  static constexpr s16 kBoardWidth = 392;
  static constexpr s16 kBoardHeight = 448;
  static constexpr UINT_PTR kTimer = 854;
  static constexpr UINT kTimerMs = 400;

  explicit CPowerRankDlg(CWnd* parent);
  ~CPowerRankDlg() override;
  const CCanvas8* Board() const { return m_board; }
  int Phase() const { return m_phase; }

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnTimer(UINT_PTR nIDEvent);
  void OnDestroy();

 private:
  void DrawRow(int i, const CPowerRank* row);
  void DrawTroops();

  CCanvas8* m_board = nullptr;
  CDIB* m_boardImage = nullptr;
  std::vector<u8> m_base;  // the board without the troops and the emblems
  std::vector<u8> m_tile;
  CCanvas8* m_troops[5] = {};
  CCanvas8* m_emblems[5] = {};
  int m_phase = 0;

  DECLARE_MESSAGE_MAP()
};

class CCultureRankPage : public CTarvas3Page {
 public:
  explicit CCultureRankPage(CWnd* parent);
  void Fill(int technology);

 protected:
  BOOL OnInitDialog() override;
};

class CCultureRankDlg : public CTarvas3Dlg {
 public:
  explicit CCultureRankDlg(CWnd* parent = nullptr);
  ~CCultureRankDlg() override;
  BOOL CreateWindowFor(CWnd* parent);
  void SelectTab(int t);
  int CurrentTab() const { return m_tab; }
  CCultureRankPage* Page() const { return m_page; }

  int GetCurrentPage() override { return m_tab; }
  BOOL SetCurrentPage(int nPage) override;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void OnOK() override;
  void OnCancel() override;

 private:
  CWnd* m_owner;
  CCultureRankPage* m_page = nullptr;
  CTabCtrl m_tabs;
  int m_tab = -1;
};

// Copies a face picture's pixels into the canvas at (left, top), clipped to it.
void CopyFace(CDIB* face, CCanvas8* canvas, s16 left, s16 top);

// The frame's command: the board, modally.
void ShowPowerRanking(CWnd* parent);
