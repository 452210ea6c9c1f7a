// The facts of the battle in progress, collected for the chronicle: begun when a war starts,
// filled by its aftermath, written into the histories of the nations involved and reset.
// Kept in memory only.
#pragma once
#include <string>
#include <vector>

#include "world/Hash.h"
#include "world/Lists.h"
#include "world/Values.h"

class CCity;
class CGeneral;
class CNation;

class CWarReport {
 public:
  // Bits of the odds byte.
  static constexpr u8 kAttackerFarStronger = 1;  // five times as strong, or no general defended
  static constexpr u8 kDefenderFarStronger = 2;  // five times as strong
  static constexpr std::size_t kExecutedTextMax = 48;  // bytes, the terminator not counted

  // No cities, no generals, both lists empty, odds 0.
  CWarReport() = default;

  void Begin(CCity* attackingCity, CCity* defendingCity) {
    m_attackingCity = attackingCity;
    m_defendingCity = defendingCity;
  }
  void SetAttackerGeneral(CGeneral* general) { m_attackingGeneral = general; }
  void SetDefenderGeneral(CGeneral* general) { m_defendingGeneral = general; }
  void SetOdds(u8 flags) { m_odds = flags; }
  // Back to the constructed state.
  void Reset();

  CCity* AttackingCity() const { return m_attackingCity; }
  CCity* DefendingCity() const { return m_defendingCity; }
  CGeneral* AttackingGeneral() const { return m_attackingGeneral; }
  CGeneral* DefendingGeneral() const { return m_defendingGeneral; }
  u8 Odds() const { return m_odds; }

  // One text per defeated general put to death: his class title and name, kept because his
  // record is freed. A longer text is cut to 48 bytes, never inside a double-byte character.
  void AddExecuted(const char* text);
  const std::vector<std::string>& Executed() const { return m_executed; }
  // The defeated generals who joined the winner.
  CGeneralList& Recruited() { return m_recruited; }
  const CGeneralList& Recruited() const { return m_recruited; }

  // A battle at a city that ended without a winner: the notice of the attack in the histories
  // of the player nations that own the two cities.
  void WriteAttackNotice();
  // The battle in the histories of nation N when it is a player's: the attacker's lines when
  // N owns the attacking city, the defender's when it owns the defending one (both for an
  // owner of both). W is the winning side's city; lastCity is set when the attackers took the
  // defending nation's last city.
  void WriteForNation(CCity* winnerCity, bool lastCity, CNation* nation);

  // The odds and the executed texts; the world hashes record references itself.
  void Hash(CWorldHash& h) const;

 private:
  CCity* m_attackingCity = nullptr;
  CCity* m_defendingCity = nullptr;
  CGeneral* m_attackingGeneral = nullptr;
  CGeneral* m_defendingGeneral = nullptr;
  std::vector<std::string> m_executed;
  CGeneralList m_recruited;
  u8 m_odds = 0;
};
