// The region and city popups: a modal message with a miniature of the whole map below the
// caption, the region popup (template 760) highlighting a region, the city popup (761) making a
// city's marker blink. Both close by themselves after a time that follows the message speed,
// or at a click; the cursor over a city's square names it in the main frame's tooltip.
//
// The miniature is 508 × 233: cell (x, y) at (4 + 2x + y mod 2, 4 + y), a city's 8 × 8 square
// at (2x + y mod 2, y).
#pragma once
#include <string>

#include "app/dialogs/Tarvas3Dlg.h"
#include "framework/visual/VOCtrl.h"
#include "framework/visual/VisualObject.h"
#include "world/Values.h"

class CArea;
class CCity;

// The city whose 8 × 8 square on a miniature holds the point (relative to the picture's
// corner): the first placed one of the 80 slots; null when none.
CCity* CityOnMiniature(int x, int y);
// Names the city under a miniature's point in the main frame's tooltip, or closes the tooltip
// over none, when that differs from the hovered one; the hovered city follows.
void ShowCityTooltipAt(CCity*& hovered, int x, int y);

class CMiniMapPopup : public CTarvas3Dlg {
 public:
  static constexpr int kWidth = 508;
  static constexpr int kHeight = 233;
  static constexpr int kMargin = 10;
  static constexpr int kMarkerTag = 13;

  ~CMiniMapPopup() override;

  CCity* HoveredCity() const { return m_pHover; }
  CVisualObjectList& Objects() { return m_objects; }
  CVOCtrl& Control() { return m_ctrl; }

 protected:
  CMiniMapPopup(UINT nIDTemplate, int controlId, const char* text, const char* caption, CWnd* pParent);

  // The miniature's objects, bottom to top.
  virtual void BuildObjects() = 0;
  virtual void StartTimer() = 0;
  // A sprite over a rendered 8-bit buffer at its rectangle; null when it cannot be made.
  CVisualObject* MakeObject(u8* buffer, const RECT& rect, int tag, INT_PTR subTag);
  void Rebuild();
  // The window around the picture and the text, whose height is the text's lines.
  void LayoutControls(int lines, int templateLines);

  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnLButtonDown(UINT nFlags, CPoint point);
  void OnMouseMove(UINT nFlags, CPoint point);
  void OnDestroy();

  CCity* m_pHover = nullptr;
  CVOUpdateSink m_sink;
  std::string m_strText;
  std::string m_strCaption;
  u8* m_pPictures[2] = {nullptr, nullptr};
  CVOCtrl m_ctrl;
  CVisualObjectList m_objects;
  CDIB* m_pBackground = nullptr;
  int m_nControlId;
  UINT_PTR m_nTimer = 0;

  DECLARE_MESSAGE_MAP()
};

class CAreaMapPopup : public CMiniMapPopup {
 public:
  static constexpr UINT_PTR kTimerId = 399;

  CAreaMapPopup(CArea* region, const char* text, const char* caption, u8 flag, CWnd* pParent = nullptr);

  // The popup's time: (message speed + 1) × 4 seconds.
  static UINT Interval();

 protected:
  void BuildObjects() override;
  void StartTimer() override;
  void OnTimer(UINT_PTR nIDEvent);

  CArea* m_pArea;
  u8 m_nFlag;

  DECLARE_MESSAGE_MAP()
};

class CCityMapPopup : public CMiniMapPopup {
 public:
  static constexpr UINT_PTR kTimerId = 400;
  static constexpr UINT kTickMs = 200;

  CCityMapPopup(CCity* city, const char* text, const char* caption, CWnd* pParent = nullptr);

  void ShowMarker(bool on);
  bool IsMarkerShown() const;
  u32 Tick() const { return m_nTick; }

 protected:
  void BuildObjects() override;
  void StartTimer() override;
  void OnTimer(UINT_PTR nIDEvent);

  CCity* m_pCity;
  u32 m_nTick = 0;

  DECLARE_MESSAGE_MAP()
};
