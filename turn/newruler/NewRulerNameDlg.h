// The name entry of a created ruler's parts (template 831) and of a person of the running
// game (template 859): a typed name, or one drawn at random, refused while another record
// carries it.
#pragma once
#include <string>

#include "app/dialogs/Tarvas3Dlg.h"
#include "platform/gdi/Gdi.h"

class CGeneral;
class CNewRulerStore;

class CNewRulerNameDlg : public CTarvas3Dlg {
  DECLARE_DYNAMIC(CNewRulerNameDlg)

 public:
  static constexpr int kNation = 0;
  static constexpr int kCity = 1;
  static constexpr int kKing = 2;
  static constexpr int kGeneral = 3;

  // The store may be null; the person is the general named with kGeneral.
  CNewRulerNameDlg(int kind, CNewRulerStore* store, const char* label, const char* lengthText, CGeneral* person,
                   CWnd* pParent = nullptr);
  ~CNewRulerNameDlg() override;

  // The longest name of the kind in bytes: 18, 20, 16, 16.
  static int NameLimit(int kind);
  // The text cut to the kind's limit at a whole character.
  static std::string CutName(int kind, const char* text);
  // The conflict message of a refused text; empty when the text may be taken.
  std::string Refusal(const char* text) const;
  // "임의": the name the kind's namer draws (the record's own name left empty); empty
  // without a store for the slot's parts.
  std::string RandomName();
  // The accepted name after OK.
  const char* Name() const { return m_name.c_str(); }

  void OnOK() override;

 protected:
  BOOL OnInitDialog() override;
  void OnDestroy();
  void OnRandom();
  void OnHelpButton();

  int m_nKind;
  CNewRulerStore* m_pStore;
  std::string m_label;
  std::string m_lengthText;
  CGeneral* m_pPerson;
  std::string m_name;
  CFont m_font;

  DECLARE_MESSAGE_MAP()
};

class CGeneralNameDlg : public CTarvas3Dlg {
  DECLARE_DYNAMIC(CGeneralNameDlg)

 public:
  explicit CGeneralNameDlg(CGeneral* person, CWnd* pParent = nullptr);
  ~CGeneralNameDlg() override;

  // The text may name the person: not empty, and no other person record carries it.
  bool Accepts(const char* text) const;

  void OnOK() override;
  // It closes only with a name.
  void OnCancel() override {}

 protected:
  BOOL OnInitDialog() override;
  void OnDestroy();
  void OnRandom();
  void OnHelpButton();

  CGeneral* m_pPerson;
  CFont m_font;

  DECLARE_MESSAGE_MAP()
};
