// The banquet: after the host's welcome the player moves freely among guests and consorts,
// talks with them through two small panels, asks the musicians for a song; every action costs
// the host stamina (the gauge). When the host ends it he may spend the night with consorts who
// favour him. The guests leave with more loyalty.
#pragma once
#include "events/scenes/Scene.h"
#include "world/Lists.h"
#include "world/Values.h"

class CBanquetConsortDlg;
class CBanquetGeneralDlg;
class CConsortFigure;
class CGeneralFigure;
class CPersonFigure;

class CBanquetScene : public CScene {
 public:
  static constexpr u32 kModeWelcome = 0;
  static constexpr u32 kModeFree = 1;
  static constexpr u32 kModeNight = 2;
  static constexpr u32 kQuizQuestions = 175;
  static constexpr u32 kQuizLimit = 10;
  static constexpr u8 kWonOver = 50;

  CBanquetScene(CGeneral* host, CWifeList& consorts, CGeneralList& guests);
  ~CBanquetScene() override;

  u8 GetBackground() override;
  void BeginWait() override;
  void EndWait() override;
  void AttachWindow(CDinnerDlg* window) override;
  void Play() override;
  void Step() override;
  int CanExit() override;
  int OnClick(int kind, void* object) override;

  // Stamina − amount, not below 0, the gauge following; 1 when it is now 0.
  int SpendStamina(u32 amount);
  u8 Stamina() const;
  CGeneralFigure* HostFigure() const;
  CGeneral* Host() const;
  CCity* HostCity() const;
  u32 Mode() const { return m_mode; }
  u8 Placed() const { return m_placed; }
  bool SpecialGuest() const { return m_specialGuest != 0; }
  void SetSpecialGuest(bool on) { m_specialGuest = on ? 1 : 0; }
  int Song() const { return m_song; }
  const u32* QuizOrder() const { return m_quizOrder; }
  u32 QuizCount() const { return m_quizCount; }
  // The next question of the quiz order, counted.
  u32 TakeQuizQuestion();
  CPersonFigure* RandomGuestFigure() const;
  CBanquetGeneralDlg* GeneralPanel() const { return m_generalPanel; }
  CBanquetConsortDlg* ConsortPanel() const { return m_consortPanel; }
  // What the night gave: nights spent and conceptions.
  u32 Nights() const { return m_nights; }
  u32 Conceptions() const { return m_conceptions; }

  // The host greets (the welcome's second step; also a click on him).
  void HostGreets();
  void ToggleSong();
  void StopSong();
  void HidePanels();

 private:
  void Welcome();
  void Closing();
  void Night();
  void NightWith(CConsortFigure* figure);
  void TellRumour(CWife* consort);

  u32 m_mode = kModeWelcome;
  u32 m_welcomed = 0;
  u8 m_placed = 0;
  u32 m_specialGuest = 0;
  CBanquetConsortDlg* m_consortPanel = nullptr;
  CBanquetGeneralDlg* m_generalPanel = nullptr;
  int m_song = -1;
  u32 m_quizOrder[kQuizQuestions] = {};
  u32 m_quizCount = 0;
  CGeneral* m_host = nullptr;
  u32 m_nights = 0;
  u32 m_conceptions = 0;
};

// ---- the talks, the consort's favour and the quiz ----
// Host stamina a consort action costs (0 speak, 1 listen, 2 gift) by the host's culture.
u32 ConsortActionCost(const CGeneral* host, u32 action);
constexpr u32 kTalkCost = 10;
// The host talks with a guest: his loyalty rises, an incited guest may be calmed; the special
// encounter of the first scenario instead when it applies.
void TalkWithGeneral(CBanquetScene& scene, CGeneral* person);
// The loyalty a talk gives before the cap (three draws of the generator's Random(3)).
u32 TalkLoyaltyGain(const CGeneral* host, const CGeneral* person);
// The encounter applies to the person now (event 5 is marked done when it never can).
bool SpecialEncounterApplies(CBanquetScene& scene, const CGeneral* person);
void SpecialEncounterFinale(CBanquetScene& scene);
// Each → 1 when her favour was below 50 before.
int ConsortSpeak(CBanquetScene& scene, CConsortFigure* consort);
int ConsortListen(CBanquetScene& scene, CConsortFigure* consort);
int ConsortGift(CBanquetScene& scene, CConsortFigure* consort);
int ConsortAction(CBanquetScene& scene, CConsortFigure* consort, u32 action);
u32 FavourDelta(CBanquetScene& scene, CConsortFigure* consort, u32 action);
// The weights of the delta: the host's mood by stamina band and her culture, her taste.
u32 HostMoodWeight(u32 stamina, u32 culture);
u32 ConsortTasteWeight(u32 action, u32 taste);
// 1 when the host answered right.
int AskQuiz(CBanquetScene& scene, CConsortFigure* consort);

// The computer's banquets over a game and the conceptions of their nights.
struct CBanquetTally {
  u32 computerBanquets = 0;
  u32 conceptions = 0;
};
extern CBanquetTally g_BanquetTally;
