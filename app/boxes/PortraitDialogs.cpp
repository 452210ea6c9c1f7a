// The portrait dialogs.
#include "app/boxes/PortraitDialogs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/boxes/GameMessages.h"
#include "app/frame/PhaseDialogs.h"
#include "app/frame/Tarvas3App.h"
#include "app/frame/Tarvas3Doc.h"
#include "app/frame/Tarvas3Frame.h"
#include "app/sound/SoundManager.h"
#include "battle/Battle.h"
#include "dialogs/Dialogs.h"
#include "platform/controls/Edit.h"
#include "platform/dialog/DataExchange.h"
#include "res/Resource.h"
#include "turn/names/Namers.h"
#include "turn/Turn.h"
#include "world/city/City.h"
#include "world/map/Area.h"
#include "world/nation/Nation.h"
#include "world/person/Daughter.h"
#include "world/person/General.h"
#include "world/person/Wife.h"
#include "world/Store.h"
#include "world/text/Message.h"
#include "world/World.h"
#include "world/WorldRules.h"

namespace {

constexpr int kMargin = CMessageBoxDlg::kMargin;
// The distance from the top of one value row to the top of the next, not the space left between
// them.
constexpr int kRowGap = 20;

// This can be null, so the CreateSpeakerFace methods test it before asking for an image.
CTarvas3Doc* Document() { return g_World.DocumentField(); }

// A hidden control takes no room in a row.
CSize RowControlSize(CWnd* dialog, int id) {
  CWnd* control = dialog->GetDlgItem(id);
  // The style bit is tested rather than IsWindowVisible, which is false for every child while the
  // dialog itself isn't shown yet, as during OnInitDialog.
  if (control == nullptr || (control->GetStyle() & WS_VISIBLE) == 0) return CSize(0, 0);
  CRect r;
  control->GetWindowRect(&r);
  return CSize(r.Width(), r.Height());
}

// Unlike RowControlSize this also measures a hidden control; only a missing one counts as 0 by 0.
CSize ControlSize(CWnd* dialog, int id) {
  CWnd* control = dialog->GetDlgItem(id);
  if (control == nullptr) return CSize(0, 0);
  CRect r;
  control->GetWindowRect(&r);
  return CSize(r.Width(), r.Height());
}

// A negative width or height keeps the control's present one, and an id the template lacks is
// passed over, so callers needn't test for it.
void Place(CWnd* dialog, int id, int x, int y, int width = -1, int height = -1) {
  CWnd* control = dialog->GetDlgItem(id);
  if (control == nullptr) return;
  const CSize size = ControlSize(dialog, id);
  control->MoveWindow(x, y, width < 0 ? size.cx : width, height < 0 ? size.cy : height, TRUE);
}

// The controls in a row with 10 pixels between, centred in the width; the row's height.
int PlaceRow(CWnd* dialog, const int* ids, int count, int y, int width) {
  // The first pass adds up the row's width and finds its tallest control, since the starting x
  // can't be known before that.
  int row = 0, height = 0;
  for (int i = 0; i < count; ++i) {
    const CSize size = RowControlSize(dialog, ids[i]);
    if (size.cx == 0) continue;
    row += (row > 0 ? CMessageBoxDlg::kButtonGap : 0) + size.cx;
    height = std::max<int>(height, size.cy);
  }
  // Three buttons of 80 make a row of 260 and start at x = 20 in a width of 300. Callers make the
  // width at least the row and two margins, so x doesn't go negative.
  int x = (width - row) / 2;
  for (int i = 0; i < count; ++i) {
    const CSize size = RowControlSize(dialog, ids[i]);
    // This has to skip the same controls as the first pass, or the row would no longer be centred.
    if (size.cx == 0) continue;
    Place(dialog, ids[i], x, y);
    x += size.cx + CMessageBoxDlg::kButtonGap;
  }
  return height;
}

// Adds up the row by the same rule as PlaceRow, so that a dialog can settle its width before it
// places anything.
int RowWidth(CWnd* dialog, const int* ids, int count) {
  int row = 0;
  for (int i = 0; i < count; ++i) {
    const CSize size = RowControlSize(dialog, ids[i]);
    if (size.cx > 0) row += (row > 0 ? CMessageBoxDlg::kButtonGap : 0) + size.cx;
  }
  return row;
}

// The window takes the client size.
void SizeClient(CWnd* dialog, int width, int height) {
  // SetWindowPos takes the outer size, so both frames and the caption are added to the client size
  // asked for.
  dialog->SetWindowPos(nullptr, 0, 0, width + 2 * GetSystemMetrics(SM_CXDLGFRAME),
                       height + GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYDLGFRAME),
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

CGeneral* KingOf(CNation* nation) { return nation != nullptr ? nation->King() : nullptr; }

// The names go into "%s" formats, which must not get a null pointer.
const char* NameOf(const CGeneral* person) { return person != nullptr ? person->Name() : ""; }

// A person's values: the name in 1601, age, politics, battle and wits in 1602..1605.
void ShowValues(CDialog* dialog, CGeneral* person) {
  if (person == nullptr) return;
  dialog->SetDlgItemText(IDC_INFO1, person->Name());
  // The order here is the order of the controls from IDC_INFO2 on, whose ids have to be
  // consecutive.
  const int values[] = {person->Age(), person->Politics(), person->Battle(), person->Wits()};
  for (int i = 0; i < 4; ++i) {
    // Any int fits: at most 11 characters with its sign, and the terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%3d", values[i]);
    dialog->SetDlgItemText(IDC_INFO2 + i, text);
  }
}

// Face at the left, the title 1601 over the balloon, the four label and value rows right of
// the balloon, the question 1610 across under them and the buttons centred at the bottom.
void LayoutPersonDialog(CPortraitMessageDlg* dialog, const int* buttons, int count) {
  // The balloon sets the place of nearly everything else, so the dialogs call LayoutText before
  // they come here.
  const CRect balloon = dialog->BalloonBox();
  // The title gets at least 80 pixels, so that a short speech with a narrow balloon doesn't cut
  // the name off.
  Place(dialog, IDC_INFO1, balloon.left, kMargin, std::max<int>(balloon.Width(), 80));
  const int labelX = balloon.right + kMargin;
  // One label and one value stand for all four rows, which keeps the columns straight; the
  // template's labels should therefore be equally wide.
  const CSize label = ControlSize(dialog, IDC_INFO7);
  const CSize value = ControlSize(dialog, IDC_INFO2);
  for (int i = 0; i < 4; ++i) {
    Place(dialog, IDC_INFO6 + i, labelX, kMargin + i * kRowGap);
    Place(dialog, IDC_INFO2 + i, labelX + label.cx + 4, kMargin + i * kRowGap);
  }
  const int rowsRight = labelX + label.cx + 4 + value.cx;
  // The last row begins three steps down: with values 16 high the rows end at 10 + 60 + 16 = 86.
  const int rowsBottom = kMargin + 3 * kRowGap + value.cy;
  // The question starts a margin below whichever reaches lowest: the face, the balloon or the
  // value rows.
  const int top = std::max<int>({kMargin + CPortraitMessageDlg::kFaceHeight, balloon.bottom, rowsBottom}) + kMargin;
  // The rows or the buttons decide the width, whichever need more; the question is then stretched
  // to it and has no say.
  const int width = std::max<int>(rowsRight + kMargin, RowWidth(dialog, buttons, count) + 2 * kMargin);
  const CSize question = ControlSize(dialog, IDC_INFO10);
  Place(dialog, IDC_INFO10, kMargin, top, width - 2 * kMargin);
  const int buttonsTop = top + question.cy + kMargin;
  // The buttons' height is known only once PlaceRow has run, so the window is sized last.
  const int height = PlaceRow(dialog, buttons, count, buttonsTop, width);
  SizeClient(dialog, width, buttonsTop + height + kMargin);
}

}  // namespace

// ---- recruiting ----

IMPLEMENT_DYNAMIC(CRecruitDlg, CPortraitMessageDlg)

BEGIN_MESSAGE_MAP(CRecruitDlg, CPortraitMessageDlg)
  ON_BN_CLICKED(IDC_DETAILS, OnDetails)
END_MESSAGE_MAP()

CRecruitDlg::CRecruitDlg(CGeneral* candidate, CGeneral* recruiter, bool withSpeech, CWnd* pParent)
    : CPortraitMessageDlg(IDD_RECRUIT, pParent), m_pCandidate(candidate), m_pRecruiter(recruiter), m_bWithSpeech(withSpeech) {}

// The face shown is the candidate's, who is also the one speaking in the balloon. Without a
// document there is no image.
CDIB* CRecruitDlg::CreateSpeakerFace() {
  CTarvas3Doc* doc = Document();
  return doc != nullptr ? doc->CreateFaceImage(m_pCandidate) : nullptr;
}

BOOL CRecruitDlg::OnInitDialog() {
  // This calls CTarvas3Dlg's initialisation directly and passes over CPortraitMessageDlg's,
  // because the dialog measures and places its own controls below.
  CTarvas3Dlg::OnInitDialog();
  const char* speech = m_bWithSpeech ? MessageTextPP(2119, m_pCandidate, m_pRecruiter) : "저에게 무슨 일이십니까? ";
  // If the speech can't be laid out, the template's arrangement stays and the dialog still opens,
  // with the default focus.
  if (!LayoutText(speech, kNoWrap)) return TRUE;
  PlaceFace(kMargin);
  ShowValues(this, m_pCandidate);
  char question[128];
  // The question addresses the king of the recruiter's nation. Without a recruiter, a nation or a
  // king the name is empty, and snprintf cuts a text too long for the buffer.
  std::snprintf(question, sizeof question, "%s님.\n이 자를 등용하시겠습니까?",
                NameOf(KingOf(m_pRecruiter != nullptr ? m_pRecruiter->Nation() : nullptr)));
  SetDlgItemText(IDC_INFO10, question);
  const int buttons[] = {IDOK, IDCANCEL, IDC_DETAILS};
  LayoutPersonDialog(this, buttons, 3);
  if (CWnd* ok = GetDlgItem(IDOK)) GotoDlgCtrl(ok);
  // GotoDlgCtrl has set the focus, and TRUE would let the dialog manager put it elsewhere.
  return FALSE;
}

void CRecruitDlg::OnOK() { EndDialog(1); }

// Ends with 0 and not IDCANCEL, so the caller can take the result of DoModal as yes or no.
void CRecruitDlg::OnCancel() { EndDialog(0); }

void CRecruitDlg::OnDetails() {
  // The details open modally over this dialog, which stays as it was and goes on when they are
  // closed.
  CCompGeneralDlg details(m_pCandidate, this);
  details.DoModal();
}

// ---- the prisoner ----

IMPLEMENT_DYNAMIC(CPrisonerDlg, CPortraitMessageDlg)

BEGIN_MESSAGE_MAP(CPrisonerDlg, CPortraitMessageDlg)
  ON_BN_CLICKED(IDC_MESSAGE_BUTTON1, OnRelease)
  ON_BN_CLICKED(IDC_MESSAGE_BUTTON2, OnBehead)
  ON_BN_CLICKED(IDC_MESSAGE_BUTTON3, OnRecruit)
  ON_BN_CLICKED(IDC_DETAILS, OnDetails)
  ON_BN_CLICKED(IDC_HELP_BUTTON, OnHelpButton)
END_MESSAGE_MAP()

CPrisonerDlg::CPrisonerDlg(CCity* city, CGeneral* prisoner, int value1, int value2, int value3, CWnd* pParent)
    : CPortraitMessageDlg(IDD_PRISONER, pParent), m_pCity(city), m_pPrisoner(prisoner), m_values{value1, value2, value3} {}

CDIB* CPrisonerDlg::CreateSpeakerFace() {
  CTarvas3Doc* doc = Document();
  return doc != nullptr ? doc->CreateFaceImage(m_pPrisoner) : nullptr;
}

BOOL CPrisonerDlg::OnInitDialog() {
  CTarvas3Dlg::OnInitDialog();
  // The king of the nation that owns the city decides on the prisoner: he is named both in the
  // prisoner's speech and in the question. He may be null.
  CGeneral* king = KingOf(m_pCity != nullptr ? m_pCity->OwnerNation() : nullptr);
  if (!LayoutText(MessageTextPP(3168, m_pPrisoner, king), kNoWrap)) return TRUE;
  PlaceFace(kMargin);
  ShowValues(this, m_pPrisoner);
  char question[128];
  std::snprintf(question, sizeof question, "%s님.\n이 자를 어떻게 하시겠습니까?", NameOf(king));
  SetDlgItemText(IDC_INFO10, question);
  // From left to right: release, behead, recruit, details and help. One the template hides takes
  // no room in the row.
  const int buttons[] = {IDC_MESSAGE_BUTTON1, IDC_MESSAGE_BUTTON2, IDC_MESSAGE_BUTTON3, IDC_DETAILS, IDC_HELP_BUTTON};
  LayoutPersonDialog(this, buttons, 5);
  return TRUE;
}

u16 CPrisonerDlg::PrisonerRefusal() const { return RefusalChance(m_pCity, m_pPrisoner); }

// The prisoner is asked by chance only until the first refusal. After that m_bRefused holds for as
// long as the dialog is open, so pressing the button again can't bring a better draw; it only
// shows the refusal again.
bool CPrisonerDlg::TryRecruit() {
  if (!m_bRefused) {
    // A draw that comes true is a refusal, hence the negation: true is returned when the draw
    // fails.
    if (!Chance(PrisonerRefusal())) return true;
    m_bRefused = true;
  }
  CGeneral* king = KingOf(m_pCity != nullptr ? m_pCity->OwnerNation() : nullptr);
  SetText(MessageTextPP(3172, m_pPrisoner, king), kNoWrap);
  return false;
}

void CPrisonerDlg::OnRelease() { EndDialog(kRelease); }
void CPrisonerDlg::OnBehead() { EndDialog(kBehead); }
void CPrisonerDlg::OnRecruit() {
  // A refusal leaves the dialog open, so the player still has to choose another fate for the
  // prisoner.
  if (TryRecruit()) EndDialog(kRecruit);
}

void CPrisonerDlg::OnDetails() {
  CCompGeneralDlg details(m_pPrisoner, this);
  details.DoModal();
}

void CPrisonerDlg::OnHelpButton() { CTarvas3App::ShowHelpContext(2240); }

// ---- the name entry ----

IMPLEMENT_DYNAMIC(CNameEntryDlg, CPortraitMessageDlg)

BEGIN_MESSAGE_MAP(CNameEntryDlg, CPortraitMessageDlg)
  ON_BN_CLICKED(IDC_MESSAGE_BUTTON1, OnRandom)
  ON_BN_CLICKED(IDC_HELP_BUTTON, OnHelpButton)
END_MESSAGE_MAP()

CNameEntryDlg::CNameEntryDlg(CCity* city, CGeneral* speaker, CWnd* pParent)
    : CPortraitMessageDlg(IDD_PORTRAIT_NAME, pParent),
      m_nNamingKind(speaker != nullptr && speaker->IsKing() ? kCityByKing : kCityByGeneral),
      m_pCity(city),
      m_pSpeaker(speaker),
      m_nObjection(m_nNamingKind == kCityByKing ? 0 : 50) {}

// No speaker is given for a child: the mother speaks, and CreateSpeakerFace shows her. Each
// constructor hands over exactly one record to be named, and ProposeName and StoreName find it by
// testing which pointer is set.
CNameEntryDlg::CNameEntryDlg(CGeneral* person, CWife* mother, CWnd* pParent)
    : CPortraitMessageDlg(IDD_PORTRAIT_NAME, pParent), m_nNamingKind(kGeneral), m_pPerson(person), m_pMother(mother),
      m_nObjection(50) {}

CNameEntryDlg::CNameEntryDlg(CDaughter* daughter, CWife* mother, CWnd* pParent)
    : CPortraitMessageDlg(IDD_PORTRAIT_NAME, pParent), m_nNamingKind(kDaughter), m_pDaughter(daughter),
      m_pMother(mother), m_nObjection(50) {}

int CNameEntryDlg::NameLimit() const {
  // One byte of the field is kept for the terminator. The limit is in bytes, which is why OnOK
  // cuts at a character boundary.
  return static_cast<int>(m_pCity != nullptr ? CCity::kNameSize - 1 : kPersonNameSize - 1);
}

int CNameEntryDlg::GreetingMessage() const {
  switch (m_nNamingKind) {
    case kCityByGeneral: return 207;
    case kCityByKing: return 206;
    case kGeneral: return 217;
    default: return 218;
  }
}

CDIB* CNameEntryDlg::CreateSpeakerFace() {
  CTarvas3Doc* doc = Document();
  if (doc == nullptr) return nullptr;
  // A mother is given only when a child is named, so her presence decides between a woman's face
  // and the speaker's.
  return m_pMother != nullptr ? doc->CreateWomanFaceImage(m_pMother) : doc->CreateFaceImage(m_pSpeaker);
}

// Returns 0 for a name that may be stored, otherwise the number of the message that tells why not,
// which AnswerText turns into words. An empty name is dealt with first, so the searches below get
// a real one.
int CNameEntryDlg::CheckName(const char* name) const {
  if (name == nullptr || name[0] == '\0') {
    switch (m_nNamingKind) {
      case kCityByGeneral: return 216;
      case kCityByKing: return 215;
      default: return 230;
    }
  }
  switch (m_nNamingKind) {
    case kCityByGeneral:
    case kCityByKing: {
      CCity* city = FindCityByName(name);
      if (city == nullptr) return 0;
      // A name taken by a city of the speaker's own nation gets another answer than one taken
      // abroad; for the latter AnswerText also names the area.
      const bool own = m_pSpeaker != nullptr && city->OwnerNation() == m_pSpeaker->Nation();
      if (m_nNamingKind == kCityByGeneral) return own ? 213 : 214;
      return own ? 211 : 212;
    }
    case kGeneral: {
      CGeneral* other = FindGeneralByName(name);
      if (other == nullptr) return 0;
      CGeneral* husband = m_pMother != nullptr ? m_pMother->Husband() : nullptr;
      // The tests go from the closest relation to the farthest, and the first that fits gives the
      // answer. The husband also belongs to his own nation, so after the nation test he would get
      // 223 instead of 222. A missing husband can't match, since other isn't null here.
      if (other == husband) return 222;
      if (m_pPerson != nullptr && m_pPerson->IsElderBrother(other)) return 221;
      if (husband != nullptr && other->Nation() == husband->Nation()) return 223;
      return 224;
    }
    default: {
      CGeneral* husband = m_pMother != nullptr ? m_pMother->Husband() : nullptr;
      // A daughter's name may belong neither to a consort nor to another daughter. Consorts are
      // searched first, again from the closest: the mother herself, then a wife of the same
      // husband, then one of his nation, then one elsewhere.
      if (CWife* consort = CWomanNamer::IsNameOfConsort(name)) {
        if (consort == m_pMother) return 226;
        if (m_pMother != nullptr && consort->Husband() == m_pMother->Husband()) return 229;
        if (husband != nullptr && consort->HusbandNation() == husband->Nation()) return 227;
        return 228;
      }
      if (CDaughter* daughter = CWomanNamer::IsNameOfDaughter(name)) {
        // Among daughters only the father's nation matters; a namesake abroad gets the same 228 as
        // a consort abroad.
        if (m_pDaughter != nullptr && daughter->FatherNation() == m_pDaughter->FatherNation()) return 225;
        return 228;
      }
      return 0;
    }
  }
}

// Brings a message number and the people it speaks of together. The cases are grouped by the
// arguments their texts take, so a new message must go to the group that fits its placeholders.
// The result is a string of its own, which the callers can hold while they lay it out.
std::string CNameEntryDlg::AnswerText(int message, const char* name) const {
  const char* n = name ? name : "";
  CGeneral* king = KingOf(m_pSpeaker != nullptr ? m_pSpeaker->Nation() : nullptr);
  CGeneral* husband = m_pMother != nullptr ? m_pMother->Husband() : nullptr;
  switch (message) {
    // 0 stands for the greeting. GreetingMessage doesn't return 0, so this goes only one call
    // deep.
    case 0: return AnswerText(GreetingMessage(), n);
    case 207:
    case 216: return MessageTextPP(static_cast<u32>(message), m_pSpeaker, king);
    case 206:
    case 215:
    case 210: return MessageTextP(static_cast<u32>(message), m_pSpeaker);
    case 217:
    case 218:
    case 230: return MessageTextWP(static_cast<u32>(message), m_pMother, husband);
    case 208:
    case 209: return MessageTextPS(static_cast<u32>(message), m_pSpeaker, n);
    case 219: return MessageTextS(219, n);
    case 220: return MessageTextW(220, m_pMother);
    case 212:
    case 214: {
      // CheckName returns only a number, so the city that has the name is looked up a second time
      // to find its area.
      CCity* city = FindCityByName(n);
      CArea* area = city != nullptr ? city->Area() : nullptr;
      return MessageTextS(static_cast<u32>(message), area != nullptr ? area->Name() : "");
    }
    // The rest, such as 211 and 221 to 229, are fixed texts without arguments.
    default: return MessageText(static_cast<u32>(message));
  }
}

// Returns the message to show and, when the speaker agrees, puts a name in *name, which may be
// null. On a refusal *name is left alone.
int CNameEntryDlg::ProposeName(std::string* name) {
  if (Chance(static_cast<u16>(m_nObjection))) {
    // Each refusal halves the number for the next draw, rounding down: 50, 25, 12, 6, 3, 1, 0.
    m_nObjection /= 2;
    return m_nNamingKind == kCityByGeneral ? 210 : 220;
  }
  // Once the speaker has agreed, later presses in the same dialog draw with 0.
  m_nObjection = 0;
  char* field = nullptr;
  if (m_pCity != nullptr) {
    // The namer does its work while it is constructed and leaves the name in the record's own
    // field, from which it is read below.
    CCityNamer namer(m_pCity);
    field = m_pCity->NameField();
  } else if (m_pPerson != nullptr) {
    CGeneralNamer namer(m_pPerson);
    field = m_pPerson->NameField();
  } else if (m_pDaughter != nullptr) {
    // Nothing is called on the namer, but making it is what names the daughter, so the line can't
    // go although the variable looks idle.
    [[maybe_unused]] CWomanNamer namer = CWomanNamer::CWomanNamerForDaughter(m_pDaughter);
    field = m_pDaughter->NameField();
  }
  // The name has to be copied out first, because field points into the record itself and is
  // emptied next.
  if (name != nullptr) *name = field != nullptr ? field : "";
  // The record gets its name only through "결정".
  if (field != nullptr) field[0] = '\0';
  switch (m_nNamingKind) {
    case kCityByGeneral: return 209;
    case kCityByKing: return 208;
    default: return 219;
  }
}

// Tests the records in the same order as ProposeName, so the name goes to the record the proposal
// was made for.
void CNameEntryDlg::StoreName(const char* name) {
  if (m_pCity != nullptr) m_pCity->SetName(name);
  else if (m_pPerson != nullptr) m_pPerson->SetName(name);
  else if (m_pDaughter != nullptr) m_pDaughter->SetName(name);
}

BOOL CNameEntryDlg::OnInitDialog() {
  CTarvas3Dlg::OnInitDialog();
  // Indexed by m_nNamingKind, so the order must follow that of the naming kinds, with both city
  // kinds sharing one word.
  static const char* const kTitles[] = {"도시", "도시", "장군", "공주"};
  char title[32];
  std::snprintf(title, sizeof title, "%s명입력", kTitles[m_nNamingKind]);
  SetWindowText(title);
  SetDlgItemText(IDC_INFO1, title);
  // This limits only what the player types; text set by the program isn't held to it, so OnOK cuts
  // the name again.
  SendDlgItemMessage(IDC_NAME_EDIT, EM_LIMITTEXT, static_cast<WPARAM>(NameLimit()), 0);
  // The empty name is enough here, since the greetings don't use it. The text is wrapped, because
  // the answers that replace it later differ in length.
  if (!LayoutText(AnswerText(0, "").c_str(), kWrap)) return TRUE;
  PlaceFace(kMargin);
  // Right of the face: the title line, the balloon, the edit box and the buttons under it.
  const CRect balloon = BalloonBox();
  const int left = balloon.left;
  // The edit box stays below the balloon but never rises above the middle of the face, however
  // short the greeting is.
  const int editTop = std::max<int>(balloon.bottom, kMargin + kFaceHeight / 2) + kMargin;
  const CSize edit = ControlSize(this, IDC_NAME_EDIT);
  const int buttons[] = {IDC_MESSAGE_BUTTON1, IDOK, IDC_HELP_BUTTON};
  const int row = RowWidth(this, buttons, 3);
  // The widest of balloon, edit box and button row sets the right edge; the title and the edit box
  // are then stretched to it.
  const int right = std::max<int>({balloon.right, left + static_cast<int>(edit.cx), left + row});
  Place(this, IDC_INFO1, left, kMargin, right - left);
  Place(this, IDC_NAME_EDIT, left, editTop, right - left);
  const int buttonsTop = editTop + edit.cy + kMargin;
  int x = left;
  int height = 0;
  for (int id : buttons) {
    // The buttons start at the left edge of the edit box instead of being centred, so PlaceRow
    // isn't used.
    const CSize size = ControlSize(this, id);
    Place(this, id, x, buttonsTop);
    x += size.cx + kButtonGap;
    height = std::max<int>(height, size.cy);
  }
  // With a short balloon the face may reach lower than the buttons, and the window has to hold
  // both.
  SizeClient(this, right + kMargin, std::max<int>(buttonsTop + height, kMargin + kFaceHeight) + kMargin);
  if (CWnd* control = GetDlgItem(IDC_NAME_EDIT)) GotoDlgCtrl(control);
  return FALSE;
}

void CNameEntryDlg::OnOK() {
  // Filled with zeros, so that an empty edit box gives an empty name, which CheckName answers with
  // its own message.
  char name[64] = {};
  GetDlgItemText(IDC_NAME_EDIT, name, sizeof name);
  // Only whole characters that fit the record's field.
  name[CharacterBoundary(name, static_cast<std::size_t>(NameLimit()))] = '\0';
  const int message = CheckName(name);
  if (message != 0) {
    // The dialog stays open with the reason in the balloon, and what was typed is still in the
    // edit box to be changed.
    SetText(AnswerText(message, name).c_str(), kWrap);
    return;
  }
  StoreName(name);
  EndDialog(IDOK);
}

void CNameEntryDlg::OnRandom() {
  std::string name;
  const int message = ProposeName(&name);
  // These two are the refusals of ProposeName: the edit box keeps its text and a sound is played
  // instead.
  if (message == 210 || message == 220) {
    theSoundManager.PlayEffect(1, FALSE, 1, 0);
  } else {
    // The proposal only fills the edit box. The player may still change it, and it passes through
    // CheckName in OnOK like a typed name.
    SetDlgItemText(IDC_NAME_EDIT, name.c_str());
  }
  SetText(AnswerText(message, name.c_str()).c_str(), kWrap);
}

void CNameEntryDlg::OnHelpButton() { CTarvas3App::ShowHelpContext(1180); }

// ---- the education policy ----

IMPLEMENT_DYNAMIC(CEducationPolicyDlg, CPortraitMessageDlg)

BEGIN_MESSAGE_MAP(CEducationPolicyDlg, CPortraitMessageDlg)
  ON_BN_CLICKED(IDC_MESSAGE_BUTTON1, OnFather)
  ON_BN_CLICKED(IDC_MESSAGE_BUTTON2, OnMother)
  ON_BN_CLICKED(IDC_MESSAGE_BUTTON3, OnChance)
END_MESSAGE_MAP()

CEducationPolicyDlg::CEducationPolicyDlg(CGeneral* child, CWife* mother, CWnd* pParent)
    : CPortraitMessageDlg(IDD_EDUCATION, pParent), m_pChild(child), m_pMotherConsort(mother) {}

CDIB* CEducationPolicyDlg::CreateSpeakerFace() {
  CTarvas3Doc* doc = Document();
  return doc != nullptr ? doc->CreateWomanFaceImage(m_pMotherConsort) : nullptr;
}

std::string CEducationPolicyDlg::FatherLabel() const {
  CGeneral* father = m_pChild != nullptr ? m_pChild->Father() : nullptr;
  // An unknown father leaves the button's label empty; TakeFathers then changes nothing.
  return father != nullptr ? CultureRegionName(father->OriginCulture()) : "";
}

std::string CEducationPolicyDlg::MotherLabel() const {
  return m_pMotherConsort != nullptr ? CultureRegionName(m_pMotherConsort->OriginCulture()) : "";
}

void CEducationPolicyDlg::TakeFathers() {
  CGeneral* father = m_pChild != nullptr ? m_pChild->Father() : nullptr;
  // The father's area becomes the child's area of origin. FatherLabel shows the culture of the
  // same father, so the button names what is taken here.
  if (father != nullptr) m_pChild->SetOriginArea(father->OriginAreaIndex());
}

void CEducationPolicyDlg::TakeMothers() {
  // Both are needed: without a child there is nothing to set, without a mother nothing to take.
  if (m_pChild != nullptr && m_pMotherConsort != nullptr) m_pChild->SetOriginArea(m_pMotherConsort->OriginAreaIndex());
}

BOOL CEducationPolicyDlg::OnInitDialog() {
  CTarvas3Dlg::OnInitDialog();
  SetDlgItemText(IDC_INFO1, m_pMotherConsort != nullptr ? m_pMotherConsort->Name() : "");
  // The two buttons carry the names of the parents' culture regions, so they are filled before the
  // dialog shows. Their widths stay those of the template.
  SetDlgItemText(IDC_MESSAGE_BUTTON1, FatherLabel().c_str());
  SetDlgItemText(IDC_MESSAGE_BUTTON2, MotherLabel().c_str());
  if (!LayoutText(MessageTextS(238, m_pChild != nullptr ? m_pChild->Name() : ""), kNoWrap)) return TRUE;
  PlaceFace(kMargin);
  const CRect balloon = BalloonBox();
  Place(this, IDC_INFO1, balloon.left, kMargin, balloon.Width());
  const int buttons[] = {IDC_MESSAGE_BUTTON1, IDC_MESSAGE_BUTTON2, IDC_MESSAGE_BUTTON3};
  // The buttons may need more room than face and balloon together; the wider of the two counts,
  // and PlaceRow centres the row in it.
  const int width = std::max<int>(balloon.right + kMargin, RowWidth(this, buttons, 3) + 2 * kMargin);
  const int top = std::max<int>(balloon.bottom, kMargin + kFaceHeight) + kMargin;
  const int height = PlaceRow(this, buttons, 3, top, width);
  SizeClient(this, width, top + height + kMargin);
  // The focus goes to the button that leaves the choice to chance, so Enter or Space doesn't
  // settle on a parent by accident.
  if (CWnd* chance = GetDlgItem(IDC_MESSAGE_BUTTON3)) GotoDlgCtrl(chance);
  return FALSE;
}

void CEducationPolicyDlg::OnFather() {
  TakeFathers();
  EndDialog(1);
}

void CEducationPolicyDlg::OnMother() {
  TakeMothers();
  EndDialog(1);
}

// The child gets an origin here too, but the result is 0 where a parent picked by the player gives
// 1, so the caller can tell the two apart.
void CEducationPolicyDlg::OnChance() {
  if (Chance(50))
    TakeFathers();
  else
    TakeMothers();
  EndDialog(0);
}

// ---- the tutorial notice ----

IMPLEMENT_DYNAMIC(CTutorialNoticeDlg, CPortraitMessageDlg)

BEGIN_MESSAGE_MAP(CTutorialNoticeDlg, CPortraitMessageDlg)
END_MESSAGE_MAP()

CTutorialNoticeDlg::CTutorialNoticeDlg(CWnd* pParent) : CPortraitMessageDlg(IDD_TUTORIAL, pParent) {}

CDIB* CTutorialNoticeDlg::CreateSpeakerFace() {
  CTarvas3Doc* doc = Document();
  // No person of the world speaks here, so the face is asked for by a fixed number instead of a
  // consort.
  return doc != nullptr ? doc->CreateWomanFaceImageOf(160) : nullptr;
}

void CTutorialNoticeDlg::DoDataExchange(CDataExchange* pDX) {
  CPortraitMessageDlg::DoDataExchange(pDX);
  // DDX_Check works on an int, so the member goes through one. The same three lines serve both
  // directions: on loading, the last one just writes back the value it began with.
  int check = m_bShowNextTime ? 1 : 0;
  DDX_Check(pDX, IDC_SHOW_NEXT_TIME, check);
  m_bShowNextTime = check != 0;
}

BOOL CTutorialNoticeDlg::OnInitDialog() {
  CTarvas3Dlg::OnInitDialog();
  if (!LayoutText(MessageText(240), kNoWrap)) return TRUE;
  PlaceFace(kMargin);
  const CRect balloon = BalloonBox();
  const int buttons[] = {IDOK, IDCANCEL};
  const int width = std::max<int>(balloon.right + kMargin, RowWidth(this, buttons, 2) + 2 * kMargin);
  const int top = std::max<int>(balloon.bottom, kMargin + kFaceHeight) + kMargin;
  const int height = PlaceRow(this, buttons, 2, top, width);
  const CSize check = ControlSize(this, IDC_SHOW_NEXT_TIME);
  // The check box stands at the left under the button row, and the window grows by its height and
  // one more margin.
  Place(this, IDC_SHOW_NEXT_TIME, kMargin, top + height + kMargin);
  SizeClient(this, width, top + height + kMargin + check.cy + kMargin);
  // Button 1 is hidden and disabled by the template: the focus goes to "닫기" then.
  CWnd* ok = GetDlgItem(IDOK);
  // A disabled control can't take the focus, so it is tested before GotoDlgCtrl.
  if (ok != nullptr && !ok->IsWindowEnabled()) ok = GetDlgItem(IDCANCEL);
  if (ok != nullptr) GotoDlgCtrl(ok);
  return FALSE;
}

void CTutorialNoticeDlg::OnCancel() {
  // Cancelling doesn't read the controls by itself. Without this call the check box's state would
  // be lost when the notice is closed by this button.
  UpdateData(TRUE);
  EndDialog(0);
}

// ---- the tutorial offer's dialog ----

int RunTutorialDlg(bool& check) {
  // Before the main frame is up nothing is shown, and check keeps its value.
  if (!GameMainFrameUp()) return 0;
  CTutorialNoticeDlg dialog(GameDialogParent());
  dialog.m_bShowNextTime = check ? TRUE : FALSE;
  const int result = static_cast<int>(dialog.DoModal());
  CTarvas3Frame::PumpPendingMessages();
  // The setting is taken over whatever the result is, since OnCancel reads the check box as well.
  check = dialog.m_bShowNextTime != FALSE;
  return result;
}
