// The start scene of a player-created ruler at the first new year: he is given a queen at
// court. The queen is made when the scene is constructed; the court talk that presents her is
// played in the scene window: the king and his generals, a change of stage to the hall with
// the queen, her bow.
#pragma once
#include <vector>

#include "events/scenes/Scene.h"
#include "world/Lists.h"

class CGeneral;
class CNation;
class CWife;

// One step of the scene as it was played: who spoke which message, or what happened.
struct NewRulerLine {
  static constexpr char kKing = 'K';
  static constexpr char kGeneral = 'G';
  static constexpr char kQueen = 'Q';
  static constexpr char kNarration = 'N';
  static constexpr char kQueenEnters = '+';  // the stage changed to the court with the queen
  static constexpr char kBow = 'B';
  char who;
  u16 message;  // 0 for the stage changes
  bool operator==(const NewRulerLine&) const = default;
};

class CNewRulerScene : public CScene {
 public:
  // Takes the nation's king and creates his queen in a free consort record (none when the
  // table is full; the season step then plays no scene).
  explicit CNewRulerScene(CNation* nation);
  ~CNewRulerScene() override;

  CGeneral* King() const { return m_king; }
  CWife* Queen() const { return m_queen; }

  // Plays the scene in the scene window, modally; the music before it plays again after it
  // (none stays none). Nothing without a queen.
  void Run();

  u8 GetBackground() override;
  void AttachWindow(CDinnerDlg* window) override;
  void Play() override;
  void Step() override;

  // The court: the king, the queen when asked, and the nation's best seven generals.
  void SetUpCourt(bool withQueen);
  // The nation's generals by their ability sum, highest first, the king left out.
  void CollectGenerals(CGeneralList& list) const;
  // The variant of the queen talk played: 0..3 without a general on the stage, 4..7 with one.
  int Variant() const { return m_variant; }
  const std::vector<NewRulerLine>& Played() const { return m_played; }

 private:
  void CourtTalk();
  void TopGeneralTalk(CGeneral* general);
  void QueenTalk();
  void ChangeStage(bool withQueen);
  void Bow();
  void EmptyStage();
  void KingSays(u16 message, bool withCity = false);
  void GeneralSays(CGeneral* general, u16 message, bool withCity = false);
  void QueenSays(u16 message);
  void Narration(u16 message);

  CNation* m_nation;
  CGeneral* m_king = nullptr;
  CWife* m_queen = nullptr;
  int m_variant = -1;
  std::vector<NewRulerLine> m_played;
};
