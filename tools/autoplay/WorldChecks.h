// The autoplayer's checks of the world's rules, run after every season. Each check answers
// whether the world keeps its rule, and when not, says where it breaks. Later subsystems add
// their checks to the table in WorldChecks.cpp.
#pragma once
#include <string>
#include <vector>

// True when the rule holds; otherwise false with a description of the first breach.
using WorldCheckFunction = bool (*)(std::string& problem);

// Runs after every season, or with a step 0..37 right after that season step.
constexpr int kAfterSeason = -1;

struct CWorldCheck {
  const char* name;
  WorldCheckFunction check;
  int afterStep = kAfterSeason;
};

// The checks in the order they run.
const std::vector<CWorldCheck>& WorldChecks();

// The checks run after every corps' turn in a battle.
const std::vector<CWorldCheck>& BattleChecks();
bool CheckBattle(std::string& failedCheck, std::string& problem);

// Runs every check of the season's end; on the first that fails, false with its name and the
// problem.
bool CheckWorld(std::string& failedCheck, std::string& problem);
// The same with the checks of the season step.
bool CheckWorldAfterStep(int step, std::string& failedCheck, std::string& problem);
