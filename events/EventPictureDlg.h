// The event picture window: the small modal window in which an event script shows its
// picture-book part on a 404 × 272 stage (up to three portrait cards, a text beside them,
// pauses, questions, the university's name and a name entry). It runs one command per tick of
// 660 ms until it reaches a command the script player runs itself, or the end marker.
#pragma once
#include "app/dialogs/Tarvas3Dlg.h"
#include "framework/visual/VOCtrl.h"
#include "world/Values.h"

class CCanvas8;
class CEventCommand;
class CEventScript;
class CSprite;

class CEventPictureDlg : public CTarvas3Dlg {
 public:
  static constexpr int kStageWidth = 404;
  static constexpr int kStageHeight = 272;
  static constexpr UINT_PTR kTimer = 374;
  static constexpr UINT kTickMs = 660;
  // Stage objects by tag: 0 the text, 1..3 the card slots.
  static constexpr int kTextObject = 0;

  CEventPictureDlg(CEventScript* player, CEventCommand* first, CWnd* parent);
  ~CEventPictureDlg() override;

  // Where the window stopped: a player command or the end marker.
  CEventCommand* Current() const { return m_current; }
  int Result() const { return m_result; }
  // One tick's steps.
  void Tick();
  // The top-left of an object of the size: card slot 1..3 or text of speaker 1..4.
  static POINT CardPosition(int slot, int w, int h);
  static POINT TextPosition(int speaker, int w, int h);

  bool HasText() const { return m_text != nullptr; }
  bool HasCard(int slot) const { return slot >= 1 && slot <= 3 && m_cards[slot - 1] != nullptr; }
  u32 TextCountdown() const { return m_textCountdown; }
  u32 PauseCountdown() const { return m_pauseCountdown; }
  CVOCtrl& Stage() { return m_stageCtrl; }
  CCanvas8* StageCanvas() const { return m_stage; }
  // Every flush of the stage so far (each begin-update/end-update pair of a wipe).
  int Flushes() const { return m_nFlushes; }

 protected:
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnDestroy();
  void OnTimer(UINT_PTR nIDEvent);
  void OnOK() override {}
  void OnCancel() override {}

  DECLARE_MESSAGE_MAP()

 private:
  void Execute();
  void ShowText(u32 speaker, const char* text);
  void RemoveText();
  void ShowCard(int slot, CCanvas8* card);
  void RemoveCard(int slot);
  // Puts the canvas on the stage under the tag at the point; its sprite and object are kept.
  void AddObject(int tag, CCanvas8* canvas, POINT at, bool wipe);
  void RemoveObject(int tag, bool wipe);
  void Flush(const RECT& rect);
  void Ask(int yesSkip, int noSkip);
  void Finish(int result);

  CWnd* m_pParent;
  CCanvas8* m_stage = nullptr;
  u32 m_textCountdown = 0;
  u32 m_pauseCountdown = 0;
  CCanvas8* m_text = nullptr;
  CCanvas8* m_cards[3] = {nullptr, nullptr, nullptr};
  int m_result = 0;
  u32 m_bBusy = 0;
  CEventScript* m_player;
  CVOCtrl m_stageCtrl;
  CVOUpdateSink m_sink;
  CEventCommand* m_current;

  CDIB* m_stageImage = nullptr;
  CVisualObjectList m_objects;
  CVisualObject* m_shown[4] = {nullptr, nullptr, nullptr, nullptr};
  int m_nFlushes = 0;
  bool m_bEnded = false;
};

// The two-choice box: a prompt and two buttons; the modal result is 0 for the first, 1 for the
// second.
class CChoiceDlg : public CTarvas3Dlg {
 public:
  CChoiceDlg(const char* prompt, const char* first, const char* second, CWnd* parent);
  ~CChoiceDlg() override;

 protected:
  BOOL OnInitDialog() override;
  void OnFirst() { EndDialog(0); }
  void OnSecond() { EndDialog(1); }
  void OnOK() override {}
  void OnCancel() override {}

  DECLARE_MESSAGE_MAP()

 private:
  const char* m_prompt;
  const char* m_first;
  const char* m_second;
  CFont* m_font = nullptr;
};

// The game's palette for the scene pictures.
CPalette* ScenePalette();
