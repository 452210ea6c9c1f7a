// The base of every staged scene (banquets, dinners, negotiations, successions, event talk and
// story scenes): what stands on the stage (figures, seats, the figures' talk balloons, one
// speech balloon, the couple picture, the night caption) and the script a subclass plays. The
// scene talks to its window, CDinnerDlg, through stage commands; its script runs inside the
// window's first tick and waits in nested pumps while the later ticks step the stage.
#pragma once
#include <cstdint>
#include <vector>

#include "world/Lists.h"
#include "world/Values.h"

class CCanvas8;
class CCity;
class CDinnerDlg;
class CGeneral;
class CSceneFigure;
class CSceneSeat;
class CWife;

// Stage kinds: what a stage command's object is.
enum SceneStageKind : u32 {
  kStageFigure = 0,
  kStageFigureOverlay = 1,
  kStageSeat = 2,
  kStageTalk = 3,
  kStageSpeech = 4,
  kStageCouple = 5,
  kStageNightCaption = 6,
};

// A stage command: op (1 add, 2 remove, 3 update, 4 batch, 5 clear), kind, object, extra.
struct StageCommand {
  u32 op;
  u32 kind;
  void* object;
  u32 extra;
};
constexpr u32 kStageAdd = 1;
constexpr u32 kStageRemove = 2;
constexpr u32 kStageUpdate = 3;
constexpr u32 kStageBatch = 4;
constexpr u32 kStageClear = 5;

// A batch: its own size in bytes, then the entries (each added as by op 1).
struct CStageBatch {
  u32 size;
  StageCommand entries[1];
};
// The bytes of a batch of n entries.
constexpr u32 StageBatchBytes(u32 n) {
  return static_cast<u32>(offsetof(CStageBatch, entries) + n * sizeof(StageCommand));
}

struct CSpeechBalloon {
  s16 x = -1;
  s16 y = -1;
  CCanvas8* canvas = nullptr;
  u32 ticks = 0;
};

struct CSceneTalk {
  CSceneFigure* figure = nullptr;
  char* text = nullptr;
  CCanvas8* canvas = nullptr;
};

struct CCouplePicture {
  u8 frame = 0;
  CGeneral* person = nullptr;
  CWife* consort = nullptr;
  CCanvas8* frames[3] = {nullptr, nullptr, nullptr};
  ~CCouplePicture();
  // The frame shown: 0, 1, 2, 1 by the counter.
  CCanvas8* Shown() const;
};

struct CNightCaption {
  u32 step = 0;
  CCanvas8* canvas = nullptr;
  ~CNightCaption();
};

class CScene {
 public:
  CScene();
  virtual ~CScene();
  CScene(const CScene&) = delete;
  CScene& operator=(const CScene&) = delete;

  // The eight slots.
  virtual u8 GetBackground();
  virtual void BeginWait();
  virtual void EndWait();
  virtual void AttachWindow(CDinnerDlg* window);
  virtual void Play();
  virtual void Step();
  virtual int CanExit() { return 1; }
  virtual int OnClick(int kind, void* object);

  // Speeches, each waiting until its balloon closes.
  void PersonSaysTopLeft(CGeneral* person, const char* text, u32 columns);
  void ConsortSaysTopLeft(CWife* consort, const char* text, u32 columns);
  void PersonSaysBottomRight(CGeneral* person, const char* text, u32 columns);
  void ConsortSaysBottomRight(CWife* consort, const char* text, u32 columns);
  void PersonSaysCentre(CGeneral* person, const char* text, u32 columns);
  void ConsortSaysCentre(CWife* consort, const char* text, u32 columns);
  void Narrate(const char* text, u32 columns);
  void CloseSpeech();
  void StepSpeech();

  // Tick waits.
  void Wait(u32 ticks);
  bool CountDownWait();
  int EndTickWait();
  void WaitForResume();

  void ClearStage(int resetPictures);
  void MarkAllShown();
  void ClearShownMarks();
  void ShowCouple(CGeneral* person, CWife* consort);
  void StepCouple();
  void ShowNightCaption();
  void StepNightCaption();

  u8 AddCourtFigures(CGeneral* host, CWifeList& consorts, CGeneralList& guests);
  void AddSeats(CCity* city, u32 count);
  void UpdateFigure(CSceneFigure* figure);
  // Every shown figure takes a new pose at random; those that changed are drawn again.
  void AnimateFigures();
  void ShowTalk(CSceneTalk* entry);
  void HideTalk(CSceneTalk* entry);
  CSceneTalk* FindTalk(CSceneFigure* figure);

  int CountTalkingFigures() const;
  CSceneFigure* FirstGeneralFigure() const { return FirstOfType(0); }
  int CountConsortFigures() const { return CountOfType(1); }
  CSceneFigure* FirstConsortFigure() const { return FirstOfType(1); }
  int CountPersonFigures() const { return CountOfType(2); }
  CSceneFigure* FirstPersonFigure() const { return FirstOfType(2); }
  int CountOfKind(int type) const { return CountOfType(type); }

  std::vector<CSceneFigure*>& Figures() { return m_figures; }
  std::vector<CSceneSeat*>& Seats() { return m_seats; }
  std::vector<CSceneTalk*>& Talks() { return m_talks; }
  CSpeechBalloon& Speech() { return m_speech; }
  CCouplePicture* Couple() const { return m_couple; }
  CNightCaption* Caption() const { return m_caption; }
  bool Resumed() const { return m_resume != 0; }
  u32 WaitTicks() const { return m_waitTicks; }
  CDinnerDlg* Window() const { return m_window; }
  // Adds the figure to the figure list (the scene owns it).
  void AddFigure(CSceneFigure* figure) { m_figures.push_back(figure); }

 protected:
  // Sends the command to the window; 0 without one.
  int Stage(u32 op, u32 kind, void* object, u32 extra = 0);

 private:
  void Speak(const u8* face, const char* name, const char* text, u32 columns, int faceSide, u8 fill, int place);
  CSceneFigure* FirstOfType(int type) const;
  int CountOfType(int type) const;

  std::vector<CSceneFigure*> m_figures;
  std::vector<CSceneSeat*> m_seats;
  std::vector<CSceneTalk*> m_talks;
  CSpeechBalloon m_speech;
  CCouplePicture* m_couple = nullptr;
  CNightCaption* m_caption = nullptr;
  u32 m_resume = 1;
  u32 m_waitTicks = 0;
  CDinnerDlg* m_window = nullptr;
};

// The background of a city's hall: its hall style, the plain colour without a city.
u8 CityHallBackground(const CCity* city);

// The most recently constructed scene.
CScene* CurrentScene();
// The night caption's text and the bytes of it shown at a step (never half a character).
constexpr const char kNightCaptionText[] = "  그날 밤...";
u32 NightCaptionBytes(u32 step);
