// The dialogs that move gold, food or a culture item between two holders with sliders: the
// market (a city's food against its gold), the supply (a transport unit unloads into a city or
// an army) and the envoy's gift. Each amount is a slider, a spin button, an edit and its two
// bounds, kept in step.
#pragma once
#include "app/dialogs/Tarvas3Dlg.h"
#include "world/Values.h"

class CAmbassadorUnit;
class CArmyUnit;
class CCity;
class CNation;
class CUnit;

constexpr long long kTradeAmountCap = 50000;
constexpr u8 kGiftNoItem = 134;

// The typed text of an amount edit as a number: digits only, read wide and saturated, so that
// "70000" stays 70000 (the caller clamps it into its range); 0 without digits.
long long ParseAmountText(const char* text);

// The market's arithmetic: the amounts after the trade from the city's gold g0 and food f0.
class CMarketModel {
 public:
  // Mode 0 buys food with gold, 1 sells food for gold; rate is the world's market rate (a rate
  // below 2 from a damaged save counts so that no divisor is 0).
  CMarketModel(int mode, long long gold, long long food, int rate, bool bonus);
  long long Gold() const { return m_gold; }
  long long Food() const { return m_food; }
  long long GoldMin() const { return m_goldMin; }
  long long GoldMax() const { return m_goldMax; }
  long long FoodMin() const { return m_foodMin; }
  long long FoodMax() const { return m_foodMax; }
  // Each clamps the amount into its range and recomputes the other from the start values;
  // false when the amount was already that.
  bool SetGold(long long gold);
  bool SetFood(long long food);

 private:
  int m_mode;
  long long m_g0, m_f0;
  long long m_r, m_h, m_buy, m_sell;
  long long m_gold, m_food;
  long long m_goldMin = 0, m_goldMax = 0, m_foodMin = 0, m_foodMax = 0;
};

// The supply's arithmetic: side 0 the transport unit, side 1 the city or the army.
class CSupplyModel {
 public:
  CSupplyModel(long long transportGold, long long transportFood, long long gold1, long long food1, bool toCity);
  // Amount a: 0 gold of side 0, 1 food of side 0, 2 gold of side 1, 3 food of side 1.
  long long Amount(int a) const { return m_amount[a]; }
  long long Min(int a) const { return m_min[a]; }
  long long Max(int a) const { return m_max[a]; }
  // Clamped into its range; the other side of the same good takes the rest of the total.
  bool Set(int a, long long value);
  // Gold and food taken out of the transport unit.
  long long Moved() const;

 private:
  long long m_start[4];
  long long m_amount[4];
  long long m_min[4];
  long long m_max[4];
  long long m_total[2];
};

// The base of the three: amount a is slider 1771 + a, spin 1721 + a, edit 1791 + a.
class CAmountDlg : public CTarvas3Dlg {
 public:
  using CTarvas3Dlg::CTarvas3Dlg;

 protected:
  virtual int AmountCount() const = 0;
  virtual long long AmountOf(int a) const = 0;
  // Sets amount a (clamped by the model) and shows what followed.
  virtual void SetAmount(int a, long long value) = 0;
  void ShowRange(int a, long long lo, long long hi, int minLabel, int maxLabel);
  // The slider at the amount; the edit rewritten only when its number differs.
  void ShowAmount(int a, long long value);
  void SetNumber(int id, long long value);
  void FocusCancel();

  LRESULT OnSliderMoved(WPARAM wParam, LPARAM lParam);
  void OnSpin(UINT id, NMHDR* pNMHDR, LRESULT* pResult);
  void OnEditChange(UINT id);

  bool m_bInitialised = false;

  DECLARE_MESSAGE_MAP()
};

class CMarketDlg : public CAmountDlg {
 public:
  CMarketDlg(int mode, CCity* city, bool bonus, CWnd* parent);
  const CMarketModel& Model() const { return m_model; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  int AmountCount() const override { return 2; }
  long long AmountOf(int a) const override { return a == 0 ? m_model.Gold() : m_model.Food(); }
  void SetAmount(int a, long long value) override;

 private:
  int m_mode;
  CCity* m_city;
  CMarketModel m_model;
};

class CSupplyDlg : public CAmountDlg {
 public:
  CSupplyDlg(CUnit* transport, CCity* city, CWnd* parent);
  CSupplyDlg(CUnit* transport, CArmyUnit* army, CWnd* parent);
  const CSupplyModel& Model() const { return m_model; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  int AmountCount() const override { return 4; }
  long long AmountOf(int a) const override { return m_model.Amount(ModelIndex(a)); }
  void SetAmount(int a, long long value) override;

 private:
  // The template's order (side 0 gold, side 0 food, side 1 gold, side 1 food) is the model's.
  static int ModelIndex(int a) { return a; }
  void ShowAll();

  CUnit* m_transport;
  CCity* m_city;
  CArmyUnit* m_army;
  CSupplyModel m_model;
};

class CGiftDlg : public CAmountDlg {
 public:
  CGiftDlg(CAmbassadorUnit* envoy, CNation* target, u32& gold, u8& item, bool withCancel, CWnd* parent);
  int Choice() const { return m_choice; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  int AmountCount() const override { return 1; }
  long long AmountOf(int) const override { return m_gold; }
  void SetAmount(int a, long long value) override;

 private:
  void EnableChoice();

  CAmbassadorUnit* m_envoy;
  CNation* m_target;
  u32& m_goldOut;
  u8& m_itemOut;
  bool m_bWithCancel;
  int m_choice = -1;
  long long m_gold = 0;
  long long m_goldMax = 0;
};

// The launchers: each runs its dialog over the game's dialog parent.
int RunMarketDialog(int mode, CCity* city, bool bonus, CWnd* parent);
int RunCitySupplyDialog(CUnit* transport, CCity* city);
int RunArmySupplyDialog(CUnit* transport, CUnit* army);
void RunGiftDialog(CAmbassadorUnit* envoy, CNation* target, u32& gold, u8& item, bool withCancel);
