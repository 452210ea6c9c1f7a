/*
 * Two modal name entries, one for the nation, city, king or general of a created ruler and one for
 * a person of the running game. The first writes no typed name into a record: OK cuts the text,
 * tests it and leaves it in m_name for the caller. The second puts the name straight into the
 * person. Random names come from building a namer on the record and reading the result back. Both
 * dialogs share the helpers for size, font and focus, and each owns its font from OnInitDialog to
 * OnDestroy.
 */
#include "turn/newruler/NewRulerNameDlg.h"

#include <cstdio>
#include <cstring>

#include "app/boxes/GameMessages.h"
#include "app/frame/Tarvas3App.h"
#include "res/Resource.h"
#include "turn/newruler/NewRulerStore.h"
#include "turn/Turn.h"
#include "turn/names/Namers.h"
#include "world/city/City.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"
#include "world/text/Message.h"

namespace {

constexpr int kClientWidth = 432;
constexpr int kClientHeight = 88;
constexpr int kHelpContext = 1180;
// Indexed by kind, so the order must follow kNation to kGeneral.
constexpr int kLimits[4] = {18, 20, 16, 16};
// Well above the longest limit, 20, so CutName and not the read decides where a long text ends.
constexpr std::size_t kReadSize = 64;

// The given size is the client area, so two frames and the caption are added: with a 3-pixel frame
// and a 19-pixel caption, 432 by 88 becomes 438 by 113.
void SizeClientTo(CWnd* dialog, int width, int height) {
  dialog->SetWindowPos(nullptr, 0, 0, width + 2 * GetSystemMetrics(SM_CXDLGFRAME),
                       height + GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYDLGFRAME),
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The dialog's font: 16 pixels, "굴림체", on the dialog and everything in it.
void GiveFont(CWnd* dialog, CFont& font) {
  // An existing font is used again; if creation fails, the dialog keeps the font it has.
  if (font.m_hObject == nullptr &&
      !font.CreateFont(-16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, HANGUL_CHARSET, 0, 0, 0, 0, "굴림체"))
    return;
  dialog->SetFont(&font, FALSE);
  // SetFont reaches only the dialog itself, so the controls must get the message separately.
  dialog->SendMessageToDescendants(WM_SETFONT, reinterpret_cast<WPARAM>(font.m_hObject), FALSE, TRUE);
}

void FocusEdit(CDialog* dialog) {
  if (CWnd* edit = dialog->GetDlgItem(IDC_NAME_EDIT)) dialog->GotoDlgCtrl(edit);
}

}  // namespace

// ---- a created ruler's parts ----

IMPLEMENT_DYNAMIC(CNewRulerNameDlg, CTarvas3Dlg)

BEGIN_MESSAGE_MAP(CNewRulerNameDlg, CTarvas3Dlg)
  ON_WM_DESTROY()
  ON_BN_CLICKED(IDC_RANDOM_NAME, OnRandom)
  ON_BN_CLICKED(IDC_HELP_BUTTON, OnHelpButton)
END_MESSAGE_MAP()

CNewRulerNameDlg::CNewRulerNameDlg(int kind, CNewRulerStore* store, const char* label, const char* lengthText,
                                   CGeneral* person, CWnd* pParent)
    : CTarvas3Dlg(IDD_NAME_ENTRY, pParent),
      m_nKind(kind >= kNation && kind <= kGeneral ? kind : kGeneral),
      m_pStore(store),
      m_label(label ? label : ""),
      m_lengthText(lengthText ? lengthText : ""),
      m_pPerson(person) {}

CNewRulerNameDlg::~CNewRulerNameDlg() = default;

// An unknown kind counts as a general, as in the constructor.
int CNewRulerNameDlg::NameLimit(int kind) { return kLimits[kind >= kNation && kind <= kGeneral ? kind : kGeneral]; }

std::string CNewRulerNameDlg::CutName(int kind, const char* text) {
  const char* t = text ? text : "";
  // With a limit of 16, one Latin letter and eight two-byte Hangul make 17 bytes; the cut leaves
  // 15, since the 16th is half a character.
  return std::string(t, CharacterBoundary(t, static_cast<std::size_t>(NameLimit(kind))));
}

// Asks the running game's records first, then the store's slots; without a store only the first
// test counts.
std::string CNewRulerNameDlg::Refusal(const char* text) const {
  bool taken = false;
  switch (m_nKind) {
    case kNation:
      taken = CNationNamer::IsNameInUse(text) != nullptr || (m_pStore != nullptr && !m_pStore->IsNationNameFree(text));
      break;
    case kCity:
      taken = CCityNamer::IsNameInUse(text) != nullptr || (m_pStore != nullptr && !m_pStore->IsCityNameFree(text));
      break;
    default:
      taken = FindGeneralByName(text) != nullptr || (m_pStore != nullptr && !m_pStore->IsPersonNameFree(text));
      break;
  }
  if (!taken) return std::string();
  char message[160];
  std::snprintf(message, sizeof message, "그 %s이름은 이미 사용중이니\n다른 %s이름을 쓰십시오.", m_label.c_str(),
                m_label.c_str());
  return message;
}

// Constructing the namer is what writes the name into the record; the object has no further use. A
// nation needs its city and king too, while a general needs only m_pPerson and no store.
std::string CNewRulerNameDlg::RandomName() {
  CNation* nation = m_pStore != nullptr ? m_pStore->SelectedNation() : nullptr;
  CCity* city = m_pStore != nullptr ? m_pStore->SelectedCity() : nullptr;
  CGeneral* king = m_pStore != nullptr ? m_pStore->SelectedKing() : nullptr;
  char* field = nullptr;
  switch (m_nKind) {
    case kNation:
      if (nation != nullptr && city != nullptr && king != nullptr) {
        CNationNamer namer(nation, city, king);
        field = nation->NameField();
      }
      break;
    case kCity:
      if (city != nullptr) {
        CCityNamer namer(city);
        field = city->NameField();
      }
      break;
    case kKing:
      if (king != nullptr) {
        CGeneralNamer namer(king);
        field = king->NameField();
      }
      break;
    default:
      if (m_pPerson != nullptr) {
        CGeneralNamer namer(m_pPerson);
        field = m_pPerson->NameField();
      }
      break;
  }
  if (field == nullptr) return std::string();
  // Copied first, because field points into the record that the next line empties.
  std::string name = field;
  // Left in a slot's record, the drawn name would be found there by Refusal, and OK would turn it
  // down.
  field[0] = '\0';  // the record stays unnamed while the dialog runs
  return name;
}

BOOL CNewRulerNameDlg::OnInitDialog() {
  CTarvas3Dlg::OnInitDialog();
  char caption[64];
  std::snprintf(caption, sizeof caption, "%s명변경", m_label.c_str());
  SetWindowText(caption);
  SetDlgItemText(IDC_NAME_PROMPT, MessageTextS(9120, m_label.c_str()));
  SetDlgItemText(IDC_NAME_HINT, MessageTextS(9121, m_lengthText.c_str()));
  SizeClientTo(this, kClientWidth, kClientHeight);
  GiveFont(this, m_font);
  FocusEdit(this);
  // FALSE keeps the focus set by FocusEdit; TRUE would let Windows move it to the first control.
  return FALSE;
}

void CNewRulerNameDlg::OnDestroy() {
  CTarvas3Dlg::OnDestroy();
  // With the handle gone, GiveFont creates the font again if the same object is opened once more.
  m_font.DeleteObject();
}

// Fills the edit only; the drawn name still passes through the tests in OnOK.
void CNewRulerNameDlg::OnRandom() {
  const std::string name = RandomName();
  if (!name.empty()) SetDlgItemText(IDC_NAME_EDIT, name.c_str());
}

void CNewRulerNameDlg::OnHelpButton() { CTarvas3App::ShowHelpContext(kHelpContext); }

// An empty text closes as a cancel, a refused one leaves the dialog open, and an accepted one is
// kept in m_name.
void CNewRulerNameDlg::OnOK() {
  char text[kReadSize] = {};
  GetDlgItemText(IDC_NAME_EDIT, text, sizeof text);
  const std::string name = CutName(m_nKind, text);
  if (name.empty()) {
    EndDialog(IDCANCEL);
    return;
  }
  const std::string refusal = Refusal(name.c_str());
  if (!refusal.empty()) {
    GameMessage("%s", refusal.c_str());
    return;
  }
  m_name = name;
  EndDialog(IDOK);
}

// ---- a person of the running game ----

IMPLEMENT_DYNAMIC(CGeneralNameDlg, CTarvas3Dlg)

BEGIN_MESSAGE_MAP(CGeneralNameDlg, CTarvas3Dlg)
  ON_WM_DESTROY()
  ON_BN_CLICKED(IDC_RANDOM_NAME, OnRandom)
  ON_BN_CLICKED(IDC_HELP_BUTTON, OnHelpButton)
END_MESSAGE_MAP()

CGeneralNameDlg::CGeneralNameDlg(CGeneral* person, CWnd* pParent)
    : CTarvas3Dlg(IDD_GENERAL_NAME, pParent), m_pPerson(person) {}

CGeneralNameDlg::~CGeneralNameDlg() = default;

bool CGeneralNameDlg::Accepts(const char* text) const {
  if (text == nullptr || text[0] == '\0') return false;
  const CGeneral* holder = FindGeneralByName(text);
  // The person may keep the name already carried.
  return holder == nullptr || holder == m_pPerson;
}

BOOL CGeneralNameDlg::OnInitDialog() {
  CTarvas3Dlg::OnInitDialog();
  SetWindowText("이름 설정");
  SetDlgItemText(IDC_NAME_PROMPT, "장군 이름을 정하세요");
  SetDlgItemText(IDC_NAME_HINT, "(8글자 이내)");
  SizeClientTo(this, kClientWidth, kClientHeight);
  GiveFont(this, m_font);
  FocusEdit(this);
  return FALSE;
}

void CGeneralNameDlg::OnDestroy() {
  CTarvas3Dlg::OnDestroy();
  m_font.DeleteObject();
}

void CGeneralNameDlg::OnRandom() {
  if (m_pPerson == nullptr) return;
  // Unlike the ruler's dialog, the name stays in the person's record at once; OK then accepts it,
  // since Accepts lets the holder through.
  CGeneralNamer namer(m_pPerson);
  SetDlgItemText(IDC_NAME_EDIT, m_pPerson->Name());
}

void CGeneralNameDlg::OnHelpButton() { CTarvas3App::ShowHelpContext(kHelpContext); }

void CGeneralNameDlg::OnOK() {
  char text[kReadSize] = {};
  GetDlgItemText(IDC_NAME_EDIT, text, sizeof text);
  // One byte of kPersonNameSize is left for the terminating zero.
  text[CharacterBoundary(text, kPersonNameSize - 1)] = '\0';
  // The dialog stays open without a message, as OnCancel does nothing either and a name is
  // required.
  if (text[0] == '\0') return;
  if (!Accepts(text)) {
    GameMessage("%s", "그 이름은\n이미 사용중입니다.\n다른 이름을 사용해 주세요.");
    return;
  }
  if (m_pPerson != nullptr) m_pPerson->SetName(text);
  EndDialog(IDOK);
}
