// The portrait popup: the game's message box whose text sits in a white speech balloon with a
// black outline and a small pointer, beside the speaker's 64 x 80 face, under a title with the
// speaker's name. The portrait dialogs derive from it. And the notice window that shows a
// disaster, a city's title or the fall of a nation with its picture, and closes by itself.
#pragma once
#include "app/boxes/MessageBoxDlg.h"
#include "world/Values.h"

class CDaughter;
class CDIB;
class CGeneral;
class CWife;

class CPortraitMessageDlg : public CMessageBoxDlg {
  DECLARE_DYNAMIC(CPortraitMessageDlg)

 public:
  static constexpr int kBalloonInset = 10;
  static constexpr int kCorner = 20;
  static constexpr int kPointerWidth = 13;
  static constexpr int kPointerHeight = 17;
  static constexpr int kFaceWidth = 64;
  static constexpr int kFaceHeight = 80;
  static constexpr int kTextLeft = 65 + 2 * kMargin + kPointerWidth;  // 98
  static constexpr int kNoWrap = -1;

  // On template 294, with the speaker's face and name.
  CPortraitMessageDlg(CGeneral* person, const char* text, int kind, int effect, CWnd* pParent = nullptr);
  CPortraitMessageDlg(CWife* consort, const char* text, int kind, int effect, CWnd* pParent = nullptr);
  CPortraitMessageDlg(CDaughter* daughter, const char* text, int kind, int effect, CWnd* pParent = nullptr);
  // No speaker, no text, kind -1: the base of the portrait dialogs.
  CPortraitMessageDlg(UINT nIDTemplate, CWnd* pParent = nullptr);
  ~CPortraitMessageDlg() override;

  // Sets the text (when given), measures it and builds the balloon beside the face; with a
  // wrap width other than kNoWrap a line end goes after every that many bytes, never inside
  // a character. FALSE when the text cannot be measured.
  BOOL LayoutText(const char* text, int wrap);
  // Replaces the text of an open popup and repaints the balloon; the window keeps its size.
  void SetText(const char* text, int wrap);
  // The balloon's bounding box with the pointer, and its size.
  CRect BalloonBox() const;
  CSize BalloonSize() const;
  // The text wrapped after every `wrap` bytes, never inside a character.
  static std::string WrapBalloonText(const char* text, int wrap);

  CGeneral* SpeakerPerson() const { return m_pPerson; }
  CWife* SpeakerConsort() const { return m_pConsort; }
  CDaughter* SpeakerDaughter() const { return m_pDaughter; }

 protected:
  BOOL OnInitDialog() override;
  void OnPaint();
  void OnDestroy();
  LRESULT OnGetImage(WPARAM wParam, LPARAM lParam);
  // The face of the speaker (derived dialogs give their own); a new picture or null.
  virtual CDIB* CreateSpeakerFace();
  // Puts the face into control 1060 at (10, y), 64 x 80.
  void PlaceFace(int y);
  void FreeRegions();
  void DrawBalloon(CDC* pDC);

  CRgn m_inner;
  CRgn m_outer;
  CGeneral* m_pPerson = nullptr;
  CWife* m_pConsort = nullptr;
  CDaughter* m_pDaughter = nullptr;
  CDIB* m_pFace = nullptr;  // one reference held

  DECLARE_MESSAGE_MAP()
};

class CDisasterNoticeDlg : public CTarvas3Dlg {
  DECLARE_DYNAMIC(CDisasterNoticeDlg)

 public:
  static constexpr UINT_PTR kTimerId = 405;
  static constexpr UINT kTickMs = 200;

  CDisasterNoticeDlg(int kind, const char* text, int subject, int effect, CWnd* pParent = nullptr);
  ~CDisasterNoticeDlg() override;

  // The caption of a kind: "한파", "가뭄", "역병", the city title of the subject, "%s의 멸망"
  // with the name of the subject nation.
  static std::string Caption(int kind, int subject);
  int TicksLeft() const { return m_nTicksLeft; }

 protected:
  BOOL OnInitDialog() override;
  void OnDestroy();
  void OnTimer(UINT_PTR nIDEvent);
  void OnLButtonDown(UINT nFlags, CPoint point);
  void OnRButtonDown(UINT nFlags, CPoint point);
  LRESULT OnGetImage(WPARAM wParam, LPARAM lParam);
  void Layout();

  int m_nKind;
  std::string m_strText;
  int m_nSubject;
  int m_nEffect;
  int m_nTicksLeft = 0;
  CDIB* m_pPicture = nullptr;  // one reference held
  BOOL m_bTimer = FALSE;

  DECLARE_MESSAGE_MAP()
};
