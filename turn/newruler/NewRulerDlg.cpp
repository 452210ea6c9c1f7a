/*
 * Runs the dialog in which a created ruler is edited: a frame with the nation, city and type, and
 * child panels for the king and three generals. The panels fetch their records from the store when
 * they are constructed, so a slot must be selected before RunNewRulerDlg is called. Changes are
 * written straight into those records, and the Refresh methods then bring the controls in line
 * with them. OK therefore just closes the dialog, while Cancel has to reset the slot. Opening the
 * panels also draws new values for the king and the generals' abilities.
 */
#include "turn/newruler/NewRulerDlg.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/boxes/FaceChoiceDlg.h"
#include "app/boxes/GameMessages.h"
#include "app/frame/PhaseDialogs.h"
#include "app/frame/Tarvas3App.h"
#include "app/frame/Tarvas3Doc.h"
#include "platform/controls/Button.h"
#include "platform/controls/ProgressCtrl.h"
#include "platform/controls/SliderCtrl.h"
#include "platform/controls/SpinButtonCtrl.h"
#include "platform/controls/Static.h"
#include "platform/controls/lists/ComboBox.h"
#include "res/Resource.h"
#include "turn/newruler/NewRulerNameDlg.h"
#include "turn/newruler/NewRulerStore.h"
#include "world/World.h"
#include "world/city/City.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"

namespace {

constexpr int kAlignFit = 5;
constexpr u16 kNoFace = 65535;
constexpr int kAgeMin = 16;
constexpr int kAgeMax = 80;
// The position is the slot type itself: the combo's selection index goes to SetSlotType and
// SlotType comes back as the index, so the order here must match the store's types.
constexpr const char* kTypeNames[4] = {"표준", "문화존중", "경제중시", "초심자용"};

CTarvas3Doc* Document() { return g_World.DocumentField(); }

// The picture in the static, fitted to it; the static hidden without one.
void ShowPicture(CDIBStatic& control, CDIB* picture) {
  // No control will take the picture on this path, so its reference is released here instead of
  // being lost.
  if (control.m_hWnd == nullptr) {
    if (picture != nullptr) picture->Release();
    return;
  }
  if (picture == nullptr) {
    control.ShowWindow(SW_HIDE);
    return;
  }
  CRect rect;
  control.GetWindowRect(&rect);
  // MoveWindow on a child expects coordinates of the parent's client area, while GetWindowRect
  // gives screen ones. The top left corner stays and the size becomes the picture's.
  control.GetParent()->ScreenToClient(&rect);
  control.MoveWindow(rect.left, rect.top, picture->GetWidth(), picture->GetHeight(), TRUE);
  control.SetImage(picture, nullptr, kAlignFit);
  control.ShowWindow(SW_SHOW);
}

void ShowFaceOf(CDIBStatic& control, CGeneral* person) {
  CTarvas3Doc* doc = Document();
  if (doc == nullptr) return;
  // A missing person and a person without a face both get the image made for kNoFace, so the frame
  // isn't left with the previous face.
  ShowPicture(control, person != nullptr && person->Face() != kNoFace ? doc->CreateFaceImage(person)
                                                                       : doc->CreateFaceImageOf(kNoFace));
}

void ShowSmallPicture(CDIBStatic& control, int picture) {
  CTarvas3Doc* doc = Document();
  if (doc != nullptr) ShowPicture(control, doc->CreateSmallPicture(picture));
}

void SetNumber(CWnd* dialog, int id, const char* format, int value) {
  char text[16];
  std::snprintf(text, sizeof text, format, value);
  dialog->SetDlgItemText(id, text);
}

void Enable(CWnd* dialog, int id, bool on) {
  if (CWnd* control = dialog->GetDlgItem(id)) control->EnableWindow(on ? TRUE : FALSE);
}

void ShowControl(CWnd* dialog, int id, bool on) {
  if (CWnd* control = dialog->GetDlgItem(id)) control->ShowWindow(on ? SW_SHOW : SW_HIDE);
}

void SetBar(CWnd* dialog, int id, int low, int high, int value) {
  // The range goes first, because a progress bar limits a new position to the range it has at that
  // moment.
  dialog->SendDlgItemMessage(id, PBM_SETRANGE32, static_cast<WPARAM>(low), static_cast<LPARAM>(high));
  dialog->SendDlgItemMessage(id, PBM_SETPOS, static_cast<WPARAM>(value), 0);
}

// The record's name through the name entry: emptied while it runs, put back on cancel. True
// when a name was entered.
bool Rename(char* field, void (*store)(void*, const char*), void* record, int kind, CNewRulerStore* rulers,
            const char* label, const char* lengthText, CGeneral* person, CWnd* parent) {
  // Copied before the field is blanked, since the field is the only other place that holds the old
  // name.
  const std::string saved = field;
  field[0] = '\0';
  CNewRulerNameDlg dialog(kind, rulers, label, lengthText, person, parent);
  if (dialog.DoModal() == IDOK) {
    store(record, dialog.Name());
    return true;
  }
  store(record, saved.c_str());
  return false;
}

// These let Rename serve three record types through one signature. The pointer passed as record
// must be of the type its function casts to.
void StoreNationName(void* r, const char* t) { static_cast<CNation*>(r)->SetName(t); }
void StoreCityName(void* r, const char* t) { static_cast<CCity*>(r)->SetName(t); }
void StorePersonNameOf(void* r, const char* t) { static_cast<CGeneral*>(r)->SetName(t); }

// The dialog's font: 16 pixels, "굴림체", on the dialog and everything in it.
void GiveFont(CWnd* dialog, CFont& font) {
  // The font is created once and kept by the caller. If creation fails the dialog simply keeps the
  // font it has.
  if (font.m_hObject == nullptr &&
      !font.CreateFont(-16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, HANGUL_CHARSET, 0, 0, 0, 0, "굴림체"))
    return;
  dialog->SetFont(&font, FALSE);
  // The deep flag carries the message into the child panels' controls too, so they must exist by
  // now. The controls use the font without owning it.
  dialog->SendMessageToDescendants(WM_SETFONT, reinterpret_cast<WPARAM>(font.m_hObject), FALSE, TRUE);
}

}  // namespace

void RollGeneralAbilities(CNewRulerStore* store, u32 j) {
  if (store == nullptr) return;
  s32 v[3];
  for (s32& x : v) {
    // Gives 22..80, and one time in ten up to 9 more.
    x = 22 + Random(30) + Random(30);
    if (Random(10) == 0) x += Random(10);
  }
  const s32 sum = v[0] + v[1] + v[2];
  if (sum > 237) {
    // Strong sums are pulled back evenly: 251 takes 4 off each ability and leaves 239. The
    // division drops the remainder, so 250 takes 3 and leaves 241, and sums of 238 to 241 stay as
    // they are.
    const s32 d = sum - 239 > 0 ? (sum - 239) / 3 : 0;
    for (s32& x : v) x -= d;
  }
  for (s32& x : v) x = std::min(x, 100);
  auto stored = [](s32 x) { return static_cast<u32>(x > 0 ? x : 0); };
  store->SetGeneralPolitics(j, stored(v[0]));
  store->SetGeneralBattle(j, stored(v[1]));
  store->SetGeneralWits(j, stored(v[2]));
  u32 type = 0;
  // Of 100 rolls, 5 give type 5 and 15 give type 4. The next 40 follow the single strongest
  // ability: politics 3, battle 1, wits 2; a tie for the highest leaves 0. The last 40 give 0 as
  // well. CreateRulerGeneral later draws aptitudes and specialties by this type.
  const u16 r = Random(100);
  if (r < 5) {
    type = 5;
  } else if (r < 20) {
    type = 4;
  } else if (r < 60) {
    if (v[0] > v[1] && v[0] > v[2]) type = 3;
    else if (v[1] > v[0] && v[1] > v[2]) type = 1;
    else if (v[2] > v[0] && v[2] > v[1]) type = 2;
  }
  store->SetTalentType(j, type);
}

// ---- the king's panel ----

IMPLEMENT_DYNAMIC(CNewKingPanel, CTarvas3Dlg)

BEGIN_MESSAGE_MAP(CNewKingPanel, CTarvas3Dlg)
  ON_MESSAGE(WM_HSCROLL, OnSliderMoved)
  ON_NOTIFY_RANGE(UDN_DELTAPOS, 1721, 1721, OnSpin)
END_MESSAGE_MAP()

CNewKingPanel::CNewKingPanel(CNewRulerStore* store, CWnd* pParent)
    : CTarvas3Dlg(IDD_NEW_KING, pParent), m_pStore(store), m_model(store) {}

CNewKingPanel::~CNewKingPanel() = default;

BOOL CNewKingPanel::OnInitDialog() {
  CTarvas3Dlg::OnInitDialog();
  // Comes before the controls are filled, so Refresh shows the new king and the budgets drawn for
  // him. Opening the panel thus replaces the king's earlier values.
  m_model.Reroll();
  m_face.SubclassDlgItem(1382, this);
  for (int t = 0; t < 4; ++t) {
    m_troops[t].SubclassDlgItem(static_cast<UINT>(1391 + t), this);
    m_aptitudes[t].SubclassDlgItem(static_cast<UINT>(1951 + t), this);
    ShowSmallPicture(m_troops[t], 15 + t);
  }
  for (int i = 0; i < 12; ++i) m_specialties[i].SubclassDlgItem(static_cast<UINT>(1406 + i), this);
  for (int a = 0; a < 3; ++a) {
    m_abilityIcons[a].SubclassDlgItem(static_cast<UINT>(1428 + a), this);
    ShowSmallPicture(m_abilityIcons[a], 53 + a);
  }
  SetDlgItemText(1376, "연령");
  // The slider's range is set before Refresh gives it a position, since a trackbar keeps its
  // position within its range.
  SendDlgItemMessage(1771, TBM_SETRANGE, TRUE, MAKELONG(kAgeMin, kAgeMax));
  SendDlgItemMessage(1721, UDM_SETRANGE32, static_cast<WPARAM>(kAgeMin), static_cast<LPARAM>(kAgeMax));
  ShowFace();
  Refresh();
  return TRUE;
}

void CNewKingPanel::ShowFace() { ShowFaceOf(m_face, m_model.King()); }

int CNewKingPanel::Age() const {
  const CGeneral* king = m_model.King();
  if (king == nullptr || m_pStore == nullptr) return kAgeMin;
  // The age isn't stored but derived from the birth year, measured at the scenario's start and not
  // at the current game year.
  return CNewRulerStore::ScenarioStartYear(m_pStore->Scenario()) - king->BirthYear();
}

void CNewKingPanel::SetAge(int age) {
  if (m_pStore == nullptr) return;
  // Clamped here, so the slider and the spin button can't push the king outside 16..80.
  m_pStore->SetKingAge(static_cast<u32>(std::clamp(age, kAgeMin, kAgeMax)));
  Refresh();
}

void CNewKingPanel::Refresh() {
  const CGeneral* king = m_model.King();
  if (king == nullptr) return;
  SetDlgItemText(1375, king->Name());
  const int age = Age();
  SetNumber(this, 1792, "%d", age);
  // Setting the position by message doesn't send WM_HSCROLL, so this can't call back into
  // OnSliderMoved.
  SendDlgItemMessage(1771, TBM_SETPOS, TRUE, static_cast<LPARAM>(age));
  for (int a = 0; a < 3; ++a) {
    const int v = CNewKingModel::AbilityOf(*king, a);
    SetBar(this, 1831 + a, 1, 100, v);
    SetNumber(this, 1600 + a, "%d", v);
    Enable(this, 1706 + a, m_model.CanRaiseAbility(a));
    Enable(this, 1703 + a, m_model.CanLowerAbility(a));
  }
  for (int t = 0; t < 4; ++t) {
    ShowSmallPicture(m_aptitudes[t], 19 + king->TroopAptitude(static_cast<u32>(t)));
    Enable(this, 1713 + t, m_model.CanRaiseAptitude(t));
    Enable(this, 1709 + t, m_model.CanLowerAptitude(t));
  }
  // Pictures come in pairs, absent then held: specialty 3 shows picture 31 without it and 32 with
  // it.
  for (int i = 0; i < 12; ++i) ShowSmallPicture(m_specialties[i], 25 + 2 * i + (king->HasSpecialty(static_cast<u32>(i)) ? 1 : 0));
  for (int pair = 0; pair < 3; ++pair) SetDlgItemText(1421 + pair, m_model.PointsText(pair).c_str());
  Enable(this, 1425, m_model.CanRestore());
}

void CNewKingPanel::ToggleSpecialty(int specialty) {
  if (m_model.ToggleSpecialty(specialty)) Refresh();
}

BOOL CNewKingPanel::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  // Specialties are static controls, so their clicks are taken before the button branch. Other
  // notifications from them end here as well.
  if (id >= 1406 && id <= 1417) {
    if (code == STN_CLICKED) ToggleSpecialty(id - 1406);
    return TRUE;
  }
  if (id >= 1391 && id <= 1394) return TRUE;
  if (code != BN_CLICKED) return CTarvas3Dlg::OnCommand(wParam, lParam);
  CGeneral* king = m_model.King();
  // The results are ignored: a refused change leaves the model as it was, and the Refresh at the
  // end redraws the same values.
  if (id >= 1706 && id <= 1708) m_model.RaiseAbility(id - 1706);
  else if (id >= 1703 && id <= 1705) m_model.LowerAbility(id - 1703);
  else if (id >= 1713 && id <= 1716) m_model.RaiseAptitude(id - 1713);
  else if (id >= 1709 && id <= 1712) m_model.LowerAptitude(id - 1709);
  else if (id == 1424) m_model.Reroll();
  else if (id == 1425) m_model.Restore();
  else if (id == 1701 && king != nullptr)
    Rename(king->NameField(), StorePersonNameOf, king, CNewRulerNameDlg::kKing, m_pStore, "신국왕", "８", nullptr, this);
  else if (id == 1702 && king != nullptr) {
    const int face = ChoosePersonFace(king, true, this);
    // A negative result or the no-face number 65535 changes nothing, and picking the current face
    // again saves a redraw.
    if (face >= 0 && face < kNoFace && face != king->Face()) {
      king->FaceField() = static_cast<u16>(face);
      ShowFace();
    }
  } else {
    return CTarvas3Dlg::OnCommand(wParam, lParam);
  }
  Refresh();
  return TRUE;
}

LRESULT CNewKingPanel::OnSliderMoved(WPARAM, LPARAM lParam) {
  HWND hWnd = reinterpret_cast<HWND>(lParam);
  // A window's own scroll bar sends no control handle, and other controls can send the same
  // message, so just the age slider gets through.
  if (hWnd == nullptr || ::GetDlgCtrlID(hWnd) != 1771) return 0;
  SetAge(static_cast<int>(SendDlgItemMessage(1771, TBM_GETPOS)));
  return 0;
}

void CNewKingPanel::OnSpin(UINT, NMHDR* pNMHDR, LRESULT* pResult) {
  if (pNMHDR != nullptr) {
    // The delta is subtracted, so a positive one makes the king younger: 20 with a delta of 1
    // becomes 19. At 16 or 80 the clamp gives the same age and nothing is redrawn.
    const int age = std::clamp(Age() - reinterpret_cast<NMUPDOWN*>(pNMHDR)->iDelta, kAgeMin, kAgeMax);
    if (age != Age()) SetAge(age);
  }
  // A nonzero result stops the spin button from moving its own position, which leaves the birth
  // year as the one source of the age.
  if (pResult != nullptr) *pResult = 1;
}

// ---- a general's panel ----

IMPLEMENT_DYNAMIC(CNewGeneralPanel, CTarvas3Dlg)

BEGIN_MESSAGE_MAP(CNewGeneralPanel, CTarvas3Dlg)
END_MESSAGE_MAP()

CNewGeneralPanel::CNewGeneralPanel(CNewRulerStore* store, u32 j, CWnd* pParent)
    : CTarvas3Dlg(IDD_NEW_GENERAL, pParent),
      m_pStore(store),
      m_nIndex(j),
      m_pGeneral(store != nullptr ? store->SelectedGeneral(j) : nullptr) {}

CNewGeneralPanel::~CNewGeneralPanel() = default;

BOOL CNewGeneralPanel::OnInitDialog() {
  CTarvas3Dlg::OnInitDialog();
  m_face.SubclassDlgItem(1382, this);
  for (int a = 0; a < 3; ++a) {
    m_abilityIcons[a].SubclassDlgItem(static_cast<UINT>(1428 + a), this);
    ShowSmallPicture(m_abilityIcons[a], 53 + a);
  }
  RollAbilities();
  ShowFace();
  Refresh();
  return TRUE;
}

void CNewGeneralPanel::ShowFace() {
  // The record pointer can be set for a general who isn't present, so presence is asked of the
  // store and not judged by the pointer.
  ShowFaceOf(m_face, m_pStore != nullptr && m_pStore->HasGeneral(m_nIndex) ? m_pGeneral : nullptr);
}

void CNewGeneralPanel::RollAbilities() {
  // The store is rolled even without a window or a present general; just the display below depends
  // on the window.
  RollGeneralAbilities(m_pStore, m_nIndex);
  if (m_pGeneral == nullptr || m_hWnd == nullptr) return;
  for (int a = 0; a < 3; ++a) {
    const int v = CNewKingModel::AbilityOf(*m_pGeneral, a);
    SetNumber(this, 1415 + a, "%3d", v);
    SetBar(this, 1831 + a, 0, 100, v);
  }
}

void CNewGeneralPanel::Refresh() {
  const bool present = m_pStore != nullptr && m_pStore->HasGeneral(m_nIndex);
  Enable(this, 1701, true);
  // An absent general leaves the name button alone enabled, because entering a name is what brings
  // him into the slot.
  for (int id : {1702, 1703, 1704, 1761}) Enable(this, id, present);
  for (int a = 0; a < 3; ++a) {
    ShowControl(this, 1415 + a, present);
    ShowControl(this, 1831 + a, present);
  }
  SetDlgItemText(1375, m_pGeneral != nullptr ? m_pGeneral->Name() : "");
  CheckDlgButton(1761, m_pStore != nullptr && m_pStore->IsPrince(m_nIndex) ? BST_CHECKED : BST_UNCHECKED);
}

BOOL CNewGeneralPanel::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) != BN_CLICKED || m_pGeneral == nullptr || m_pStore == nullptr)
    return CTarvas3Dlg::OnCommand(wParam, lParam);
  switch (id) {
    case 1701: {
      // Read before the rename, since only the first naming marks the general present and picks a
      // face. A later rename keeps his face, and a cancelled first one leaves the place empty.
      const bool wasEmpty = !m_pStore->HasGeneral(m_nIndex);
      if (Rename(m_pGeneral->NameField(), StorePersonNameOf, m_pGeneral, CNewRulerNameDlg::kGeneral, m_pStore, "장군",
                 "８", m_pGeneral, this) &&
          wasEmpty) {
        m_pStore->SetGeneralPresent(m_nIndex, true);
        m_pGeneral->FaceField() = m_pGeneral->PickFace();
        ShowFace();
      }
      break;
    }
    case 1702: {
      const int face = ChoosePersonFace(m_pGeneral, false, this);
      if (face >= 0 && face < kNoFace && face != m_pGeneral->Face()) {
        m_pGeneral->FaceField() = static_cast<u16>(face);
        ShowFace();
      }
      break;
    }
    case 1703:
      if (GameAskYesNo("%s", "이 장군의 데이터를\n삭제해도 괜찮습니까?")) {
        // The reset comes first, so the origin area and talent type written after it stay. The new
        // origin is the king's, when there is one.
        m_pStore->ResetGeneral(static_cast<u32>(m_pStore->Selected()), m_nIndex);
        if (const CGeneral* king = m_pStore->SelectedKing()) m_pGeneral->OriginAreaField() = king->OriginAreaIndex();
        m_pStore->SetTalentType(m_nIndex, 0);
        ShowFace();
      }
      break;
    case 1704:
      RollAbilities();
      break;
    case 1761:
      m_pStore->SetPrince(m_nIndex, IsDlgButtonChecked(1761) == BST_CHECKED);
      break;
    default:
      return CTarvas3Dlg::OnCommand(wParam, lParam);
  }
  Refresh();
  return TRUE;
}

// ---- the frame ----

IMPLEMENT_DYNAMIC(CNewRulerDlg, CTarvas3Dlg)

BEGIN_MESSAGE_MAP(CNewRulerDlg, CTarvas3Dlg)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CNewRulerDlg::CNewRulerDlg(CNewRulerStore* store, CWnd* pParent)
    : CTarvas3Dlg(IDD_NEW_RULER, pParent),
      m_pStore(store),
      m_king(store),
      m_general0(store, 0),
      m_general1(store, 1),
      m_general2(store, 2),
      m_generals{&m_general0, &m_general1, &m_general2} {}

CNewRulerDlg::~CNewRulerDlg() = default;

BOOL CNewRulerDlg::OnInitDialog() {
  CTarvas3Dlg::OnInitDialog();
  // Create runs the panel's OnInitDialog at once, so the king, and below him each general's
  // abilities, are drawn at this point.
  m_king.Create(IDD_NEW_KING, this);
  m_king.SetWindowPos(nullptr, 10, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  for (int j = 0; j < 3; ++j) {
    m_generals[j]->Create(IDD_NEW_GENERAL, this);
    // The three panels stand side by side at x 10, 226 and 442; the zero size is ignored because
    // of SWP_NOSIZE.
    m_generals[j]->SetWindowPos(nullptr, 10 + 216 * j, 240, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  SetDlgItemText(1701, "국명");
  SetDlgItemText(1702, "도시명");
  SetDlgItemText(1377, "타입");
  if (m_pStore != nullptr) {
    if (const CNation* nation = m_pStore->SelectedNation()) SetDlgItemText(1375, nation->Name());
    if (const CCity* city = m_pStore->SelectedCity()) SetDlgItemText(1376, city->Name());
  }
  if (auto* types = static_cast<CComboBox*>(GetDlgItem(IDC_CHOICE_COMBO))) {
    for (const char* name : kTypeNames) types->AddString(name);
    types->SetCurSel(m_pStore != nullptr ? m_pStore->SlotType() : 0);
  }
  // Called once the four panels exist so that the font reaches them, and before they are shown.
  GiveFont(this, m_font);
  m_king.ShowWindow(SW_SHOW);
  for (CNewGeneralPanel* panel : m_generals) panel->ShowWindow(SW_SHOW);
  return TRUE;
}

void CNewRulerDlg::OnDestroy() {
  CTarvas3Dlg::OnDestroy();
  m_font.DeleteObject();
}

BOOL CNewRulerDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (id == IDC_CHOICE_COMBO && code == CBN_SELCHANGE) {
    const auto* types = static_cast<CComboBox*>(GetDlgItem(IDC_CHOICE_COMBO));
    const int selected = types != nullptr ? types->GetCurSel() : -1;
    if (selected >= 0 && m_pStore != nullptr) m_pStore->SetSlotType(static_cast<u32>(selected));
    return TRUE;
  }
  if (code == BN_CLICKED && m_pStore != nullptr) {
    if (id == 1701) {
      if (CNation* nation = m_pStore->SelectedNation()) {
        // The result isn't needed: on cancel Rename puts the old name back, so reading the record
        // afterwards is right in both cases.
        Rename(nation->NameField(), StoreNationName, nation, CNewRulerNameDlg::kNation, m_pStore, "국", "９", nullptr, this);
        SetDlgItemText(1375, nation->Name());
      }
      return TRUE;
    }
    if (id == 1702) {
      if (CCity* city = m_pStore->SelectedCity()) {
        Rename(city->NameField(), StoreCityName, city, CNewRulerNameDlg::kCity, m_pStore, "도시", "１０", nullptr, this);
        SetDlgItemText(1376, city->Name());
      }
      return TRUE;
    }
    if (id == IDC_HELP_BUTTON) {
      CTarvas3App::ShowHelpContext(6010);
      return TRUE;
    }
  }
  return CTarvas3Dlg::OnCommand(wParam, lParam);
}

void CNewRulerDlg::OnOK() {
  // Points left over would be lost on closing, so the player is asked; a no keeps the dialog open.
  if (m_king.m_hWnd != nullptr && m_king.PointsRemain() &&
      !GameAskYesNo("%s", "신국왕의 능력 보너스가\n남았습니다.\n종료해도 괜찮습니까?"))
    return;
  EndDialog(IDOK);
}

void CNewRulerDlg::OnCancel() {
  // The edits are already in the store, so leaving without keeping them means resetting the whole
  // slot. That includes what it held before the dialog opened. A negative selection means there is
  // no slot to reset.
  if (m_pStore != nullptr && m_pStore->Selected() >= 0) m_pStore->ResetSlot(static_cast<u32>(m_pStore->Selected()));
  EndDialog(IDCANCEL);
}

int RunNewRulerDlg() {
  // The dialog is built on the store's current selection, and a caller gets 1 for OK and 0 for any
  // other ending.
  CNewRulerDlg dialog(g_World.NewRulerStore(), GameDialogParent());
  return dialog.DoModal() == IDOK ? 1 : 0;
}
