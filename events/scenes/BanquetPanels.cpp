/*
 * Runs the conversations of a banquet and the two side panels that start them. A panel button
 * hides its panel, hands over to TalkWithGeneral or ConsortAction, then shows the panel again with
 * fresh values. Both spend the scene's stamina, which in turn decides which buttons are enabled.
 * Guests gain loyalty on their person record, while a consort's favour lives in her stage figure's
 * mood, from 0 to 100. CBanquetPanel supplies the face picture, placement and message routing for
 * both panels.
 */
#include "events/scenes/BanquetPanels.h"

#include <algorithm>
#include <cstdio>

#include "app/boxes/GameMessages.h"
#include "app/frame/Tarvas3Doc.h"
#include "app/frame/Tarvas3Frame.h"
#include "events/EventPictureDlg.h"
#include "events/EventScript.h"
#include "events/Events.h"
#include "events/scenes/BanquetScene.h"
#include "events/scenes/Quiz.h"
#include "events/scenes/SceneFigure.h"
#include "events/scenes/ScenePictures.h"
#include "events/scenes/SceneText.h"
#include "framework/pictures/Canvas8.h"
#include "framework/pictures/DIB.h"
#include "platform/loop/Pump.h"
#include "res/Resource.h"
#include "world/map/Area.h"
#include "world/person/Daughter.h"
#include "world/person/General.h"
#include "world/person/Wife.h"
#include "world/Queries.h"
#include "world/World.h"

namespace {

constexpr u32 kColumns = 30;
constexpr u8 kSpecialConsort = 23;
constexpr u16 kEncounterPerson = 12;
constexpr u32 kEncounterEvent = 5;
constexpr int kFaceWidth = 64;
constexpr int kFaceHeight = 80;

// Host stamina by action (speak, listen, gift) and the host's culture.
constexpr u8 kActionCost[3][7] = {
    {10, 10, 10, 5, 5, 10, 5},
    {10, 5, 5, 10, 10, 10, 10},
    {5, 10, 10, 10, 10, 5, 10},
};
// Her taste's weight by action and taste byte.
constexpr u8 kTaste[3][10] = {
    {40, 40, 25, 80, 25, 80, 40, 40, 40, 25},
    {40, 40, 40, 25, 40, 25, 80, 80, 80, 40},
    {40, 40, 80, 40, 80, 40, 25, 25, 25, 80},
};
// The host's mood by stamina band and her culture.
constexpr u8 kMood[5][7] = {
    {85, 70, 80, 100, 90, 60, 75}, {75, 80, 80, 90, 80, 70, 85}, {85, 100, 80, 80, 60, 80, 75},
    {75, 80, 80, 70, 80, 90, 85},  {85, 70, 80, 60, 90, 100, 75},
};

void DrainFrame() { CTarvas3Frame::PumpPendingMessages(); }

// A missing area gives empty text, so the result can go straight into a %s.
const char* AreaName(const CArea* area) { return area ? area->Name() : ""; }

}  // namespace

// ---- the tables ----

u32 ConsortActionCost(const CGeneral* host, u32 action) {
  // The remainder keeps the culture inside the seven columns, and a missing host uses column 0.
  // For culture 3, speaking costs 5 and listening 10; an action past the table costs kTalkCost.
  const u32 culture = host ? host->OriginCulture() % 7 : 0;
  return action < 3 ? kActionCost[action][culture] : kTalkCost;
}

u32 HostMoodWeight(u32 stamina, u32 culture) {
  // Bands are 20 points wide and count down from full stamina: 100 gives 1 / 20 = 0, 81 gives 20 /
  // 20 = 1 and 60 gives 41 / 20 = 2. Stamina 0 or 1 works out to 5, which the next line holds to
  // the last row.
  const u32 band = SubSatU32(101, stamina) / 20;
  return kMood[band < 5 ? band : 4][culture % 7];
}

// A taste outside the table (the empty record's 10) weighs as the common 40.
u32 ConsortTasteWeight(u32 action, u32 taste) { return action < 3 && taste < 10 ? kTaste[action][taste] : 40; }

// Multiplies the host's mood by her taste, takes three quarters, adds a random share of up to a
// quarter of that and scales down by 100. Mood 80 and taste 40 give 2400 plus less than 600, so 24
// to 29; ConsortAction calls anything above 24 a success. Consort 23 skips the sum and yields 100.
// A missing consort counts as culture 0 with the common taste weight.
u32 FavourDelta(CBanquetScene& scene, CConsortFigure* consort, u32 action) {
  const CWife* her = consort ? consort->Consort() : nullptr;
  if (her && her->Id() == kSpecialConsort) return 100;
  const u32 m = HostMoodWeight(scene.Stamina(), her ? her->OriginCulture() : 0);
  const u32 t = ConsortTasteWeight(action, her ? her->Skill() : 10);
  const u32 v = m * t * 3 / 4;
  return (v + Random(static_cast<u16>(v / 4))) / 100;
}

// ---- talking with a guest ----

u32 TalkLoyaltyGain(const CGeneral* host, const CGeneral* person) {
  // Closeness of culture and short service raise the gain, each part stopping at 0. Distance 2,
  // one year of service and a roll of 1 give 5 + 1 + 4 = 10, or 5 when the host is not the king.
  // Neither pointer may be null; TalkWithGeneral checks both first.
  u32 g = SubSatU32(7, host->CultureDistance(person)) + Random(3) + SubSatU32(5, person->YearsOfService());
  if (!host->IsKing()) g /= 2;
  return g;
}

// Besides answering, this retires the event: outside scenario option 0, or with person 12 gone, it
// marks the event done, and later calls stop at the first test. Otherwise it is true just for that
// person.
bool SpecialEncounterApplies(CBanquetScene& scene, const CGeneral* person) {
  const CGeneral* host = scene.Host();
  if (!host || !host->IsKing() || g_World.IsEventDone(kEncounterEvent)) return false;
  CGeneral* he = FindGeneralById(kEncounterPerson);
  if (g_World.Option(kOptionScenario) != 0 || !he || !he->IsInUse()) {
    g_World.MarkEventDone(kEncounterEvent);
    return false;
  }
  return he == person;
}

namespace {

void SpecialEncounter(CBanquetScene& scene, CGeneral* he) {
  CGeneral* host = scene.Host();
  scene.PersonSaysBottomRight(he, CSceneText(4088).P(he).P(host).Text(), kColumns);
  g_EventScriptServices.m_playEffect(50);
  // The picture shows as a speech balloon would, until clicked or timed out.
  CSpeechBalloon& balloon = scene.Speech();
  // The balloon owns its canvas, so the former one is freed before being replaced. The tick count
  // restarts so the picture gets its full time.
  delete balloon.canvas;
  balloon.canvas = new CCanvas8(96, 120);
  LoadSceneBackground(kInsetPictureEntry, balloon.canvas->m_pPixels);
  balloon.x = 272;
  balloon.y = 180;
  balloon.ticks = 0;
  scene.BeginWait();
  if (scene.Window()) scene.Window()->StageCommand(StageCommand{kStageAdd, kStageSpeech, &balloon, 0});
  scene.WaitForResume();
  scene.PersonSaysBottomRight(he, CSceneText(4089).P(he).P(host).Text(), kColumns);
  // Yes lowers the host's mortality by 1, not below 0, at once. No sets the special guest flag
  // instead, which SpecialEncounterFinale clears. Both ways the event is done and the talk is paid
  // for.
  if (GameAskYesNo(CSceneText(4090).P(he).P(host).Text())) {
    scene.PersonSaysTopLeft(host, CSceneText(4091).P(host).P(he).Text(), kColumns);
    g_EventScriptServices.m_playEffect(0);
    ShowGameMessage(CSceneText(4092).P(host).Text(), 0, -1);
    host->MortalityAssign(SubSatU32(host->Mortality(), 1));
  } else {
    scene.PersonSaysTopLeft(host, CSceneText(4093).P(host).P(he).Text(), kColumns);
    scene.PersonSaysBottomRight(he, CSceneText(4094).P(he).P(host).Text(), kColumns);
    scene.SetSpecialGuest(true);
  }
  g_World.MarkEventDone(kEncounterEvent);
  scene.SpendStamina(kTalkCost);
}

}  // namespace

void SpecialEncounterFinale(CBanquetScene& scene) {
  CGeneral* host = scene.Host();
  CGeneral* he = FindGeneralById(kEncounterPerson);
  static constexpr u32 kLines[10] = {4095, 4096, 4097, 4098, 4099, 4100, 4101, 4102, 4103, 4104};
  // Runs parallel to kLines: the lines at 3, 5, 7 and 9 are his and the rest the host's. The two
  // arrays must stay the same length and in step.
  static constexpr bool kHisLine[10] = {false, false, false, true, false, true, false, true, false, true};
  for (int i = 0; i < 10; ++i) {
    if (kHisLine[i])
      scene.PersonSaysBottomRight(he, CSceneText(kLines[i]).P(he).P(host).Text(), kColumns);
    else
      scene.PersonSaysTopLeft(host, CSceneText(kLines[i]).P(host).P(he).Text(), kColumns);
  }
  g_EventScriptServices.m_playEffect(0);
  ShowGameMessage(CSceneText(4105).P(host).Text(), 0, -1);
  // The host gains here what a yes would have given, one point less mortality, and also 3 plus a
  // small roll of loyalty, capped at 100.
  if (host) {
    host->MortalityAssign(SubSatU32(host->Mortality(), 1));
    host->LoyaltyField().Assign(AddCapU8(host->Loyalty(), static_cast<u8>(3 + Random(3)), 100));
  }
  scene.SetSpecialGuest(false);
  g_World.MarkEventDone(kEncounterEvent);
}

void TalkWithGeneral(CBanquetScene& scene, CGeneral* person) {
  CGeneral* host = scene.Host();
  if (!host || !person) return;
  // The encounter replaces the ordinary talk entirely and spends the stamina itself, hence the
  // return.
  if (SpecialEncounterApplies(scene, person)) {
    SpecialEncounter(scene, person);
    return;
  }
  CCity* city = scene.HostCity();
  int topic;
  // The daughter topic needs a king with a daughter and a guest of 39 or younger who is not his
  // son-in-law, and then a one in twenty roll. The roll stands last, so it is drawn just for
  // suitable guests. In all other cases the two common topics are equally likely.
  if (host->IsKing() && host->HasDaughter(false) && !person->IsSonInLaw(host) && person->Age() <= 39 && Random(20) == 0)
    topic = 0;
  else
    topic = Random(2) != 0 ? 1 : 2;
  if (topic == 0) {
    CDaughterList daughters;
    daughters.Collect(kDaughterQueryInUse, nullptr, host);
    // An empty list gives no daughter, which the reply below covers with an empty name.
    const CDaughter* daughter = RandomListItem(daughters);
    scene.PersonSaysTopLeft(host, CSceneText(7550).P(host).P(person).Text(), kColumns);
    scene.PersonSaysBottomRight(person, CSceneText(7551).P(person).P(host).S(daughter ? daughter->Name() : "").Text(),
                                kColumns);
  } else if (topic == 1) {
    scene.PersonSaysTopLeft(host, CSceneText(7552).P(host).P(person).C(city).Text(), kColumns);
    scene.PersonSaysBottomRight(
        person, CSceneText(7554).P(person).P(host).C(city).N(city ? city->OwnerNation() : nullptr).Text(), kColumns);
  } else {
    scene.PersonSaysTopLeft(host, CSceneText(7556).P(host).P(person).C(city).Text(), kColumns);
    scene.PersonSaysBottomRight(person, CSceneText(7558).P(person).P(host).C(city).Text(), kColumns);
  }
  // Loyalty rises before the incitement test, so this very talk can tip it. Loyalty 70 with a gain
  // of 8 and a status weight of 12 gives 90 - 80, a chance of 10; a sum of 80 or less gives 0.
  person->LoyaltyField().Assign(AddCapU8(person->Loyalty(), static_cast<u8>(TalkLoyaltyGain(host, person)), 100));
  if (person->IsIncited() && Chance(static_cast<u16>(SubSatU32(person->Loyalty() + person->StatusWeight(), 80)))) {
    person->SetIncited(false);
    scene.PersonSaysBottomRight(person, CSceneText(7563).P(person).P(host).C(city).Text(), kColumns);
  }
  scene.SpendStamina(kTalkCost);
}

// ---- the consort's favour ----

namespace {

// The cap is applied before the cast to a byte: 90 raised by 50 is 100. Its counterpart below
// stops at 0, so 10 lowered by 18 is 0.
void RaiseFavour(CConsortFigure* f, u32 n) { f->Mood() = static_cast<u8>(std::min<u32>(100, f->Mood() + n)); }
void LowerFavour(CConsortFigure* f, u32 n) { f->Mood() = static_cast<u8>(SubSatU32(f->Mood(), n)); }

}  // namespace

// Plays one action on a consort: a lucky bonus, a quiz or the ordinary exchange, and each way
// costs the same stamina. The result tells the panel whether she may just have been won over: 1 if
// her favour was below kWonOver beforehand, and 1 after any bonus. The consort figure must not be
// null.
int ConsortAction(CBanquetScene& scene, CConsortFigure* consort, u32 action) {
  CGeneral* host = scene.Host();
  CWife* her = consort->Consort();
  const u32 cost = ConsortActionCost(host, action);
  // Kept from before any change, because both the penalty and the return value depend on where she
  // stood at the start.
  const u8 before = consort->Mood();
  // One time in 40 the bonus is 100; otherwise one in 20 gives 50, which is 39/800 or about 5%
  // overall. A bonus replaces the quiz and the ordinary exchange.
  const u32 bonus = Random(40) == 0 ? 100 : (Random(20) == 0 ? 50 : 0);
  if (bonus != 0) {
    scene.PersonSaysTopLeft(host, CSceneText(bonus == 100 ? 7579 : 7577).P(host).W(her).Text(), kColumns);
    scene.ConsortSaysBottomRight(her, CSceneText(bonus == 100 ? 7580 : 7578).P(host).W(her).Text(), kColumns);
    RaiseFavour(consort, bonus);
    scene.SpendStamina(cost);
    return 1;
  }
  // The limit is tested before the one in ten roll. A right answer fills her favour to 100, while
  // a wrong one costs nothing but the stamina.
  if (scene.QuizCount() < CBanquetScene::kQuizLimit && Random(10) == 0) {
    if (AskQuiz(scene, consort)) consort->Mood() = 100;
  } else {
    const u32 d = FavourDelta(scene, consort, action);
    const bool good = d > 24;
    CCity* city = scene.HostCity();
    CNation* nation = host ? host->Nation() : nullptr;
    switch (action) {
      case 0:
        scene.PersonSaysTopLeft(host, CSceneText(7564).P(host).N(nation).W(her).Text(), kColumns);
        scene.ConsortSaysBottomRight(her, CSceneText(good ? 7568 : 7569).P(host).W(her).Text(), kColumns);
        break;
      case 1:
        if (good) {
          scene.ConsortSaysBottomRight(her, CSceneText(7570).P(host).C(city).N(nation).W(her).Text(), kColumns);
          scene.PersonSaysTopLeft(host, CSceneText(7572).P(host).W(her).Text(), kColumns);
        } else {
          scene.ConsortSaysBottomRight(her, CSceneText(7571).P(host).W(her).Text(), kColumns);
          scene.PersonSaysTopLeft(host, CSceneText(7573).P(host).W(her).Text(), kColumns);
        }
        break;
      default: scene.ConsortSaysBottomRight(her, CSceneText(good ? 7574 : 7576).P(host).W(her).Text(), kColumns); break;
    }
    // The same amount is added on success or taken on failure, so a loss is 24 at most. Once she
    // is won over, a failure no longer lowers her favour.
    if (good)
      RaiseFavour(consort, d);
    else if (before < CBanquetScene::kWonOver)
      LowerFavour(consort, d);
  }
  scene.SpendStamina(cost);
  return before < CBanquetScene::kWonOver ? 1 : 0;
}

int ConsortSpeak(CBanquetScene& scene, CConsortFigure* consort) { return ConsortAction(scene, consort, 0); }
int ConsortListen(CBanquetScene& scene, CConsortFigure* consort) { return ConsortAction(scene, consort, 1); }
int ConsortGift(CBanquetScene& scene, CConsortFigure* consort) { return ConsortAction(scene, consort, 2); }

// Returns 1 for a right answer and 0 otherwise; the caller applies the reward.
int AskQuiz(CBanquetScene& scene, CConsortFigure* consort) {
  CGeneral* host = scene.Host();
  CWife* her = consort->Consort();
  scene.ConsortSaysCentre(her, CSceneText(8196).P(host).W(her).Text(), kColumns);
  const u32 question = scene.TakeQuizQuestion();
  // One quiz in five has two answers, and the dialog then gets null for the third.
  const bool twoAnswers = Random(5) == 0;
  if (twoAnswers) scene.ConsortSaysCentre(her, CSceneText(8197).P(host).W(her).Text(), kColumns);
  // A time limit is set just when a guest is present, and then half the time, because running out
  // of time lets a guest give the answer.
  const bool timeLimit = scene.CountPersonFigures() > 0 && Random(2) != 0;
  CQuizQuestion q;
  q.Prepare(question, twoAnswers);
  CQuizDlg dialog(her, q.Text(), q.Answer(0), q.Answer(1), twoAnswers ? nullptr : q.Answer(2), twoAnswers, timeLimit,
                  scene.Window());
  const int answer = static_cast<int>(dialog.DoModal());
  char right[40];
  std::snprintf(right, sizeof right, "%s", q.RightAnswer());
  // A negative result means no answer was chosen, so it must be ruled out before IsRight sees it.
  if (answer >= 0 && q.IsRight(answer)) {
    g_EventScriptServices.m_playEffect(5);
    scene.ConsortSaysCentre(her, CSceneText(q.IsSpecialQuestion() ? 8900 : 8899).P(host).W(her).Text(), kColumns);
    return 1;
  }
  g_EventScriptServices.m_playEffect(1);
  // A guest is drawn for a timeout alone; after a wrong answer the pointer stays null and she
  // explains.
  CPersonFigure* guest = answer < 0 ? scene.RandomGuestFigure() : nullptr;
  if (!guest) {
    // A wrong answer, or the time ran out with no guest to tell the answer: she tells it.
    scene.ConsortSaysCentre(her, CSceneText(8901).P(host).W(her).Text(), kColumns);
    scene.ConsortSaysCentre(her, CSceneText(8902).S(right).P(host).W(her).Text(), kColumns);
    return 0;
  }
  // The guest's right answer does not help the host: the function still returns 0 and her favour
  // stays as it was.
  CGeneral* g = guest->Person();
  scene.PersonSaysCentre(g, CSceneText(8903).P(g).S(right).Text(), kColumns);
  scene.ConsortSaysBottomRight(her, CSceneText(8904).P(g).W(her).Text(), kColumns);
  scene.PersonSaysBottomRight(g, CSceneText(8905).P(g).Text(), kColumns);
  g_EventScriptServices.m_playEffect(37);
  scene.PersonSaysTopLeft(host, CSceneText(8906).P(g).Text(), kColumns);
  return 0;
}

// ---- the panels ----

CBanquetPanel::CBanquetPanel(UINT templateId, int faceId, CDinnerDlg* window, CGeneralFigure* host,
                             CBanquetScene* scene)
    : CTarvas3Dlg(templateId, nullptr),
      m_window(window),
      m_host(host),
      m_scene(scene),
      m_templateId(templateId),
      m_faceId(faceId) {
  m_face = new CCanvas8(kFaceWidth, kFaceHeight);
}

CBanquetPanel::~CBanquetPanel() {
  // The image is reference counted and released, while the canvas belongs to the panel alone and
  // is deleted.
  m_objects.RemoveAll(TRUE);
  if (m_image) m_image->Release();
  delete m_face;
}

BOOL CBanquetPanel::CreateIn(CDinnerDlg* window) {
  const DialogTemplate* t = FindDialogTemplate(m_templateId);
  if (t == nullptr || window == nullptr) return FALSE;
  // The change is made on a copy, so the shared template stays as it is. The panel becomes a
  // hidden child of the window and appears when a person or consort is shown.
  DialogTemplate child = *t;
  child.style = (child.style & ~(WS_POPUP | WS_VISIBLE)) | WS_CHILD;
  if (!CreateIndirect(&child, window)) return FALSE;
  Place();
  return TRUE;
}

BOOL CBanquetPanel::OnInitDialog() {
  CTarvas3Dlg::OnInitDialog();
  m_faceCtrl.SubclassDlgItem(m_faceId, this);
  m_faceCtrl.MoveWindow(8, 16, kFaceWidth, kFaceHeight, FALSE);
  // The panel takes its own reference on the image; DrawFace and the destructor release it.
  m_image = m_face->MakeDIB(ScenePalette());
  if (m_image) m_image->AddRef();
  m_faceCtrl.SetPaletteMode(1);
  m_faceCtrl.ResetBuffer(m_image);
  return TRUE;
}

LRESULT CBanquetPanel::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case VOCM_GETIMAGE:
      // Without an image the request falls through to the base dialog.
      if (m_image == nullptr) break;
      *reinterpret_cast<CDIB**>(lParam) = m_image;
      return 1;
    case VOCM_GETVOLIST: *reinterpret_cast<CVisualObjectList**>(lParam) = &m_objects; return 1;
    case VOCM_UPDATEHINT: return 0;
    case WM_COMMAND:
      // Clicks on other buttons go to OnButton, but OK and Cancel stay with the base dialog, whose
      // cancel path leads to Close.
      if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) != IDCANCEL && LOWORD(wParam) != IDOK) {
        OnButton(LOWORD(wParam));
        return 0;
      }
      break;
    default: break;
  }
  return CTarvas3Dlg::WindowProc(message, wParam, lParam);
}

void CBanquetPanel::OnCancel() { Close(); }

// The face's picture made again from the canvas.
void CBanquetPanel::DrawFace() {
  // The old reference is dropped before the picture is made anew, so the control must be given the
  // new image straight after. Before the control has a window, just the image is replaced.
  if (m_image) m_image->Release();
  m_image = m_face->MakeDIB(ScenePalette());
  if (m_image) m_image->AddRef();
  if (!m_faceCtrl.m_hWnd) return;
  m_faceCtrl.ResetBuffer(m_image);
  const RECT all{0, 0, kFaceWidth, kFaceHeight};
  m_faceCtrl.BeginUpdate();
  m_faceCtrl.AddDirtyRect(&all);
  m_faceCtrl.EndUpdate();
}

void CBanquetPanel::Place() {
  if (!m_hWnd || !m_window) return;
  RECT stage{};
  m_window->Stage().GetWindowRect(&stage);
  m_window->ScreenToClient(&stage);
  RECT mine{};
  GetWindowRect(&mine);
  const int w = mine.right - mine.left;
  const int h = mine.bottom - mine.top;
  // Lines the panel's right and top edges up with the stage's. A stage ending at 640 puts a panel
  // 240 wide at 408 - 8 = 400; the floor of 0 keeps a wide panel from starting off the left edge.
  // The size is unchanged.
  MoveWindow(std::max<int>(0, stage.right - w), std::max<int>(0, stage.top), w, h, FALSE);
}

// ---- the guest's panel ----

CBanquetGeneralDlg::CBanquetGeneralDlg(CDinnerDlg* window, CGeneralFigure* host, CBanquetScene* scene)
    : CBanquetPanel(IDD_BANQUET_GENERAL, IDC_BANQUET_GENERAL_FACE, window, host, scene) {}

void CBanquetGeneralDlg::ShowPerson(CGeneral* person) {
  // Before the window exists the person is just remembered, as there are no controls to fill.
  if (!m_hWnd) {
    m_person = person;
    return;
  }
  // The fields are read again for another guest or a hidden panel; a repeated call for the guest
  // on display just raises the panel.
  if (person != m_person || !IsShown()) {
    m_person = person;
    Refresh();
  }
  if (!IsShown()) ShowWindow(SW_SHOW);
  // Above the stage, its sibling.
  BringWindowToTop();
  SetActiveWindow();
}

void CBanquetGeneralDlg::HidePanel() {
  if (m_hWnd) ShowWindow(SW_HIDE);
  m_person = nullptr;
}

void CBanquetGeneralDlg::Refresh() {
  if (!m_hWnd || !m_person) return;
  // Blanked first, so without a document no earlier guest's face remains.
  m_face->Fill(0);
  if (CTarvas3Doc* doc = g_World.DocumentField()) doc->ReadFaceCell(m_person, m_face->m_pPixels);
  DrawFace();
  char text[64];
  SetDlgItemText(IDC_BANQUET_NAME, m_person->Name());
  std::snprintf(text, sizeof text, "출신지역  %s", AreaName(m_person->OriginArea()));
  SetDlgItemText(IDC_BANQUET_ORIGIN, text);
  std::snprintf(text, sizeof text, "봉직년수  %d년", static_cast<int>(m_person->YearsOfService()));
  SetDlgItemText(IDC_BANQUET_SERVICE, text);
  std::snprintf(text, sizeof text, "충성      %d", static_cast<int>(m_person->Loyalty()));
  SetDlgItemText(IDC_BANQUET_LOYALTY, text);
  std::snprintf(text, sizeof text, "연령      %d", static_cast<int>(m_person->Age()));
  SetDlgItemText(IDC_BANQUET_AGE, text);
  // The talk button follows the remaining stamina, so a talk that cannot be paid for cannot be
  // started.
  if (CWnd* talk = GetDlgItem(kTalk)) talk->EnableWindow(m_scene->Stamina() >= kTalkCost);
}

void CBanquetGeneralDlg::OnButton(int id) {
  if (id != kTalk || !m_person) return;
  // Kept in a local because the talk runs other code while the panel is hidden, and HidePanel
  // would clear m_person. It is put back before the refresh shows the new loyalty.
  CGeneral* person = m_person;
  ShowWindow(SW_HIDE);
  TalkWithGeneral(*m_scene, person);
  m_person = person;
  Refresh();
  ShowWindow(SW_SHOW);
}

// ---- the consort's panel ----

CBanquetConsortDlg::CBanquetConsortDlg(CDinnerDlg* window, CGeneralFigure* host, CBanquetScene* scene)
    : CBanquetPanel(IDD_BANQUET_CONSORT, IDC_BANQUET_CONSORT_FACE, window, host, scene) {
  // One byte per pixel for the gauge's 232 by 32 picture. The descriptor points at this buffer,
  // which therefore has to outlive the gauge.
  m_gaugePicture = new u8[232 * 32]();
  m_descriptor.picture = m_gaugePicture;
  m_descriptor.width = 232;
  m_descriptor.height = 32;
  m_descriptor.barX = 16;
  m_descriptor.barY = 8;
  m_descriptor.length = 200;
  m_descriptor.step = 4;
  m_descriptor.barHeight = 16;
}

CBanquetConsortDlg::~CBanquetConsortDlg() {
  // The gauge goes before the picture it was given, and its window before the object.
  if (m_gauge && m_gauge->m_hWnd) m_gauge->DestroyWindow();
  delete m_gauge;
  delete[] m_gaugePicture;
}

BOOL CBanquetConsortDlg::OnInitDialog() {
  CBanquetPanel::OnInitDialog();
  // The picture is loaded before the gauge is built on it.
  LoadSceneBackground(kFavourGaugeEntry, m_gaugePicture);
  m_gauge = new CSceneGauge(kGaugeWindowId, m_descriptor, 0, 49);
  RECT host{};
  // A placeholder control in the template marks the gauge's position and is then hidden. Without
  // it the rectangle stays zero and the gauge sits in the top left corner.
  if (CWnd* frame = GetDlgItem(IDC_SCENE_GAUGE_HOST)) {
    frame->GetWindowRect(&host);
    ScreenToClient(&host);
    frame->ShowWindow(SW_HIDE);
  }
  m_gauge->CreateIn(this, host.left, host.top);
  return TRUE;
}

void CBanquetConsortDlg::ShowConsort(CConsortFigure* consort) {
  if (!m_hWnd) {
    m_consort = consort;
    return;
  }
  // As in the guest's panel, a refresh is needed just for a new consort or a hidden panel; her
  // favour is copied from the figure at the same time.
  if (consort != m_consort || !IsShown()) {
    m_consort = consort;
    m_favour = consort ? consort->Mood() : 0;
    Refresh();
  }
  if (!IsShown()) ShowWindow(SW_SHOW);
  m_shown = 1;
  BringWindowToTop();
  SetActiveWindow();
}

void CBanquetConsortDlg::HidePanel() {
  if (m_hWnd) ShowWindow(SW_HIDE);
  m_consort = nullptr;
  m_favour = 0;
  m_shown = 0;
}

void CBanquetConsortDlg::Refresh() {
  if (!m_hWnd || !m_consort) return;
  CWife* her = m_consort->Consort();
  m_face->Fill(0);
  if (CTarvas3Doc* doc = g_World.DocumentField(); doc && her) doc->ReadWomanFaceCell(her, m_face->m_pPixels);
  DrawFace();
  char text[64];
  std::snprintf(text, sizeof text, "%s  %s", her ? her->Name() : "", AreaName(her ? her->OriginArea() : nullptr));
  SetDlgItemText(IDC_BANQUET_NAME, text);
  // A newly shown consort has her level set with SetLevel, whereas OnButton uses MoveTo after an
  // action changed it.
  if (m_gauge) m_gauge->SetLevel(GaugeLevel(m_consort->Mood()), true);
  EnableButtons();
}

void CBanquetConsortDlg::EnableButtons() {
  const CGeneral* host = m_scene->Host();
  const u32 stamina = m_scene->Stamina();
  static constexpr int kButtons[3] = {kSpeak, kListen, kGift};
  for (u32 a = 0; a < 3; ++a)
    if (CWnd* b = GetDlgItem(kButtons[a])) b->EnableWindow(stamina >= ConsortActionCost(host, a));
  if (CWnd* b = GetDlgItem(kClose)) b->EnableWindow(TRUE);
}

void CBanquetConsortDlg::OnButton(int id) {
  if (!m_consort) return;
  // Any other button, closing included, maps to 3 and is ignored here.
  const u32 action = id == kSpeak ? 0 : id == kListen ? 1 : id == kGift ? 2 : 3;
  if (action > 2) return;
  CConsortFigure* consort = m_consort;
  ShowWindow(SW_HIDE);
  const int wasBelow = ConsortAction(*m_scene, consort, action);
  static constexpr int kAll[4] = {kSpeak, kListen, kGift, kClose};
  // All four buttons are locked while the gauge moves; EnableButtons at the end opens those the
  // remaining stamina allows.
  for (int b : kAll)
    if (CWnd* w = GetDlgItem(b)) w->EnableWindow(FALSE);
  ShowWindow(SW_SHOW);
  // Pending messages are handled first, so the panel is back on screen before the gauge starts to
  // move.
  DrainFrame();
  if (m_gauge) m_gauge->MoveTo(GaugeLevel(consort->Mood()));
  // Her pose, the overlay and the end of the song belong to the moment she is won over. For an
  // ordinary action wasBelow is 0 when she was won already, which keeps the stage from receiving
  // the overlay again.
  if (wasBelow && consort->Mood() >= CBanquetScene::kWonOver) {
    m_scene->StopSong();
    consort->SetPose(2);
    if (CDinnerDlg* w = m_scene->Window()) {
      w->StageCommand(StageCommand{kStageUpdate, kStageFigure, consort, 0});
      w->StageCommand(StageCommand{kStageAdd, kStageFigureOverlay, consort, 0});
    }
  }
  EnableButtons();
}
