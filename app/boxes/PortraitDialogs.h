// The portrait dialogs: a question put through a speaker's face and speech balloon, with the
// dialog's own buttons and fields. Recruiting a general, dealing with a prisoner, naming a
// city, a general or a princess, the culture in which a prince is raised, the tutorial notice.
#pragma once
#include <string>

#include "app/boxes/PortraitMessageDlg.h"

class CCity;
class CDaughter;
class CGeneral;
class CWife;

class CRecruitDlg : public CPortraitMessageDlg {
  DECLARE_DYNAMIC(CRecruitDlg)

 public:
  CRecruitDlg(CGeneral* candidate, CGeneral* recruiter, bool withSpeech, CWnd* pParent = nullptr);

  void OnOK() override;      // "실행": 1
  void OnCancel() override;  // "중지", Escape, the close box: 0

 protected:
  BOOL OnInitDialog() override;
  CDIB* CreateSpeakerFace() override;
  void OnDetails();

  CGeneral* m_pCandidate;
  CGeneral* m_pRecruiter;
  bool m_bWithSpeech;

  DECLARE_MESSAGE_MAP()
};

class CPrisonerDlg : public CPortraitMessageDlg {
  DECLARE_DYNAMIC(CPrisonerDlg)

 public:
  static constexpr int kRelease = 0;
  static constexpr int kBehead = 1;
  static constexpr int kRecruit = 2;

  CPrisonerDlg(CCity* city, CGeneral* prisoner, int value1, int value2, int value3, CWnd* pParent = nullptr);

  // "등용": the first press rolls the prisoner's refusal; true when he accepts. After a
  // refusal every press answers false without a new roll.
  bool TryRecruit();
  bool Refused() const { return m_bRefused; }
  // The dialog cannot be cancelled, and Enter chooses nothing.
  void OnOK() override {}
  void OnCancel() override {}

 protected:
  BOOL OnInitDialog() override;
  CDIB* CreateSpeakerFace() override;
  void OnRelease();
  void OnBehead();
  void OnRecruit();
  void OnDetails();
  void OnHelpButton();
  // The chance in percent that the prisoner refuses to serve the city's owner.
  virtual u16 PrisonerRefusal() const;

  CCity* m_pCity;
  CGeneral* m_pPrisoner;
  int m_values[3];
  bool m_bRefused = false;

  DECLARE_MESSAGE_MAP()
};

class CNameEntryDlg : public CPortraitMessageDlg {
  DECLARE_DYNAMIC(CNameEntryDlg)

 public:
  // Naming kinds.
  static constexpr int kCityByGeneral = 0;
  static constexpr int kCityByKing = 1;
  static constexpr int kGeneral = 2;
  static constexpr int kDaughter = 3;
  static constexpr int kWrap = 20;

  // A city named by the speaker (the king's kind when he is a king), a son or a daughter
  // named with the mother speaking.
  CNameEntryDlg(CCity* city, CGeneral* speaker, CWnd* pParent = nullptr);
  CNameEntryDlg(CGeneral* person, CWife* mother, CWnd* pParent = nullptr);
  CNameEntryDlg(CDaughter* daughter, CWife* mother, CWnd* pParent = nullptr);

  int NamingKind() const { return m_nNamingKind; }
  int ObjectionChance() const { return m_nObjection; }
  // The bytes a name may take in the record's field.
  int NameLimit() const;
  // The message that answers the name in the balloon, 0 when it may be taken.
  int CheckName(const char* name) const;
  // The balloon's text of that answer (or of the greeting, number 0).
  std::string AnswerText(int message, const char* name) const;
  // "임의": the speaker objects (the message, the chance halved) or a free name is drawn (into
  // name, the record's field left empty); the message the balloon shows.
  int ProposeName(std::string* name);
  // Writes the name into the record, cut to its field between characters.
  void StoreName(const char* name);

  void OnOK() override;  // "결정"
  void OnCancel() override {}

 protected:
  BOOL OnInitDialog() override;
  CDIB* CreateSpeakerFace() override;
  void OnRandom();
  void OnHelpButton();
  // The greeting of the kind.
  int GreetingMessage() const;

  int m_nNamingKind;
  CCity* m_pCity = nullptr;
  CGeneral* m_pPerson = nullptr;
  CDaughter* m_pDaughter = nullptr;
  CGeneral* m_pSpeaker = nullptr;
  CWife* m_pMother = nullptr;
  int m_nObjection;

  DECLARE_MESSAGE_MAP()
};

class CEducationPolicyDlg : public CPortraitMessageDlg {
  DECLARE_DYNAMIC(CEducationPolicyDlg)

 public:
  CEducationPolicyDlg(CGeneral* child, CWife* mother, CWnd* pParent = nullptr);

  // The labels of 1701 and 1702: the culture-region names of the father's and the mother's
  // origin.
  std::string FatherLabel() const;
  std::string MotherLabel() const;
  // The child takes the father's (or the mother's) origin area.
  void TakeFathers();
  void TakeMothers();

  void OnOK() override {}
  void OnCancel() override {}

 protected:
  BOOL OnInitDialog() override;
  CDIB* CreateSpeakerFace() override;
  void OnFather();
  void OnMother();
  void OnChance();

  CGeneral* m_pChild;
  CWife* m_pMotherConsort;

  DECLARE_MESSAGE_MAP()
};

class CTutorialNoticeDlg : public CPortraitMessageDlg {
  DECLARE_DYNAMIC(CTutorialNoticeDlg)

 public:
  explicit CTutorialNoticeDlg(CWnd* pParent = nullptr);

  BOOL m_bShowNextTime = TRUE;

  void OnOK() override {}
  void OnCancel() override;  // "닫기", Escape, the close box: 0

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  CDIB* CreateSpeakerFace() override;

  DECLARE_MESSAGE_MAP()
};
