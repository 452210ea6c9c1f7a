/*
 * Keeps the things that stand on a stage and lets a script play across window ticks. AttachWindow
 * sends the figures and seats as one batch, and later changes go out singly through Stage.
 * Speeches, Wait, ShowCouple and ShowNightCaption block in a nested pump until a tick or a click
 * changes the flag or counter they watch, so ticks must keep arriving while the script waits.
 * Stage commands carry bare pointers, which is why CloseSpeech, HideTalk, ShowCouple and
 * ShowNightCaption take an object off the stage before freeing its picture.
 */
#include "events/scenes/Scene.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "app/frame/Tarvas3Doc.h"
#include "events/EventScript.h"
#include "events/Events.h"
#include "events/scenes/DinnerDlg.h"
#include "events/scenes/SceneFigure.h"
#include "framework/pictures/Canvas8.h"
#include "framework/pictures/TextPanels.h"
#include "platform/loop/Message.h"
#include "platform/loop/Pump.h"
#include "world/city/City.h"
#include "world/person/General.h"
#include "world/person/Wife.h"
#include "world/text/Text.h"
#include "world/World.h"

namespace {

// Set by each constructor and cleared only by the scene it names. If a second scene is made while
// a first lives, destroying the second leaves null here, not the first.
CScene* g_current = nullptr;

constexpr int kTopLeft = 0;
constexpr int kBottomRight = 1;
constexpr int kCentre = 2;

// Input queued before a wait is dropped; what else waits is dispatched.
void DrainInput() {
  MSG msg;
  // The empty body is enough, as PM_REMOVE does the dropping. A click left from before could
  // otherwise close the new balloon at once.
  while (PeekMessage(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
  }
  while (PeekMessage(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
  }
  PumpPending();
}

// Nine ticks for each step of the option: 0 gives 9, 1 gives 18, 3 gives 36.
u32 SpeechTicks() { return 18 * (g_World.Option(kOptionMessageSpeed) + 1) / 2; }

}  // namespace

CScene* CurrentScene() { return g_current; }

u32 NightCaptionBytes(u32 step) {
  // Two more bytes each step, starting again after 15: steps 0 to 6 allow 2 to 14 bytes, step 7
  // allows 1. Step 8 allows 3, but the third byte opens a two-byte character, so 2 are shown.
  const u32 k = (2 * step + 2) % 15;
  const u32 length = static_cast<u32>(std::strlen(kNightCaptionText));
  u32 n = 0;
  // Whole characters only: a lead byte whose second byte would be cut is left out.
  while (n < k && n < length) {
    const u32 width = static_cast<u8>(kNightCaptionText[n]) >= 0x80 ? 2 : 1;
    if (n + width > k) break;
    n += width;
  }
  return n;
}

CCouplePicture::~CCouplePicture() {
  for (CCanvas8*& c : frames) delete c;
}

CCanvas8* CCouplePicture::Shown() const {
  static constexpr int kOrder[4] = {0, 1, 2, 1};
  // The counter is a byte and wraps at 256, a multiple of 4, so the cycle runs on without a jump.
  return frames[kOrder[frame % 4]];
}

CNightCaption::~CNightCaption() { delete canvas; }

CScene::CScene() { g_current = this; }

CScene::~CScene() {
  for (CSceneFigure* f : m_figures) delete f;
  for (CSceneSeat* s : m_seats) delete s;
  // A talk owns its text and canvas but not its figure, which the first loop has already freed.
  for (CSceneTalk* t : m_talks) {
    delete[] t->text;
    delete t->canvas;
    delete t;
  }
  m_figures.clear();
  m_seats.clear();
  m_talks.clear();
  delete m_couple;
  delete m_caption;
  delete m_speech.canvas;
  if (g_current == this) g_current = nullptr;  // no dangling current scene
}

int CScene::Stage(u32 op, u32 kind, void* object, u32 extra) {
  if (m_window == nullptr) return 0;
  return m_window->StageCommand(StageCommand{op, kind, object, extra});
}

u8 CScene::GetBackground() { return static_cast<u8>(kPlainBackground); }

// Starts a speech's wait. Talk balloons are taken down first, and m_resume at 0 is what keeps
// WaitForResume pumping; an override that left it at 1 would make the speech return at once.
void CScene::BeginWait() {
  for (CSceneTalk* t : m_talks)
    if (t->canvas != nullptr) HideTalk(t);
  m_resume = 0;
}

void CScene::EndWait() { m_resume = 1; }

void CScene::AttachWindow(CDinnerDlg* window) {
  m_window = window;
  const u32 n = static_cast<u32>(m_figures.size() + m_seats.size());
  // CStageBatch declares one entry, so the buffer is made by bytes. The spare entry keeps it as
  // large as the struct even with no figures or seats, while the size field counts only the real
  // entries.
  std::vector<u8> bytes(StageBatchBytes(n) + sizeof(StageCommand));
  auto* block = reinterpret_cast<CStageBatch*>(bytes.data());
  block->size = StageBatchBytes(n);
  u32 i = 0;
  for (CSceneFigure* f : m_figures) block->entries[i++] = StageCommand{kStageAdd, kStageFigure, f, 0};
  for (CSceneSeat* s : m_seats) block->entries[i++] = StageCommand{kStageAdd, kStageSeat, s, 0};
  // The block is freed when this method returns, so the window has to read it during the call.
  Stage(kStageBatch, 0, block, 0);
  MarkAllShown();
}

void CScene::Play() {
  if (m_window != nullptr) m_window->SetBackground(GetBackground());
}

// One tick of the stage. The couple picture and the night caption aren't stepped here; StepCouple
// and StepNightCaption have to be called besides.
void CScene::Step() {
  StepSpeech();
  CountDownWait();
  AnimateFigures();
}

// RandomPose changes the pose as it answers, so the test order matters: a hidden figure is never
// asked and keeps its pose.
void CScene::AnimateFigures() {
  for (CSceneFigure* f : m_figures)
    if (f->Shown() && f->RandomPose()) UpdateFigure(f);
}

u8 CityHallBackground(const CCity* city) { return city != nullptr ? city->Style() : static_cast<u8>(kPlainBackground); }

// A click on the speech balloon closes it. A click elsewhere only cuts short a tick wait and
// leaves an open speech alone; the result tells whether anything ended.
int CScene::OnClick(int kind, void*) {
  if (kind == kStageSpeech) {
    CloseSpeech();
    return 1;
  }
  return EndTickWait();
}

// ---- speech ----

void CScene::Speak(const u8* face, const char* name, const char* text, u32 columns, int faceSide, u8 fill, int place) {
  delete m_speech.canvas;
  m_speech.canvas = nullptr;
  if (face != nullptr)
    BuildSpeechPanel(&m_speech.canvas, face, name, text, columns, faceSide, fill, nullptr);
  else
    BuildTextBox(&m_speech.canvas, text, columns, fill, nullptr);
  // Must return before BeginWait: StepSpeech passes over a speech without a canvas, so no tick
  // would ever end the wait.
  if (m_speech.canvas == nullptr) return;
  const int w = m_speech.canvas->m_nWidth;
  const int h = m_speech.canvas->m_nHeight;
  int x = 48, y = 96;
  if (place == kBottomRight) {
    // The top-left margins of 48 and 96 mirrored to the far corner. The floor of 0 keeps the
    // panel's top left corner on the stage when the panel is too large.
    x = std::max(0, kStageWidth - (w + 48));
    y = std::max(0, kStageHeight - (h + 96));
  } else if (place == kCentre) {
    x = std::max(0, (kStageWidth - w) / 2);
    y = std::max(0, (kStageHeight - h) / 2);
  }
  m_speech.x = static_cast<s16>(x);
  m_speech.y = static_cast<s16>(y);
  m_speech.ticks = 0;
  // Must come before WaitForResume, which returns at once while m_resume is still 1 from the last
  // speech.
  BeginWait();
  Stage(kStageAdd, kStageSpeech, &m_speech, 0);
  WaitForResume();
}

namespace {

// One 64 by 80 face, a byte a pixel. It starts as zeros, which is what the panel gets when there
// is no document to read from.
struct CFace {
  u8 pixels[64 * 80] = {};
};

void ManFace(CGeneral* person, CFace& face) {
  if (CTarvas3Doc* doc = g_World.DocumentField()) doc->ReadFaceCell(person, face.pixels);
}
void WomanFace(CWife* consort, CFace& face) {
  if (CTarvas3Doc* doc = g_World.DocumentField()) doc->ReadWomanFaceCell(consort, face.pixels);
}

}  // namespace

// The six speaking methods differ in face source, shade, side and place. The face buffer on the
// stack outlasts the balloon, since Speak returns only when its wait is over.
void CScene::PersonSaysTopLeft(CGeneral* person, const char* text, u32 columns) {
  CFace face;
  ManFace(person, face);
  Speak(face.pixels, person ? person->Name() : "", text, columns, 1, kPersonShadeColour, kTopLeft);
}
void CScene::ConsortSaysTopLeft(CWife* consort, const char* text, u32 columns) {
  CFace face;
  WomanFace(consort, face);
  Speak(face.pixels, consort ? consort->Name() : "", text, columns, 1, kConsortShadeColour, kTopLeft);
}
void CScene::PersonSaysBottomRight(CGeneral* person, const char* text, u32 columns) {
  CFace face;
  ManFace(person, face);
  Speak(face.pixels, person ? person->Name() : "", text, columns, 0, kPersonShadeColour, kBottomRight);
}
void CScene::ConsortSaysBottomRight(CWife* consort, const char* text, u32 columns) {
  CFace face;
  WomanFace(consort, face);
  Speak(face.pixels, consort ? consort->Name() : "", text, columns, 0, kConsortShadeColour, kBottomRight);
}
void CScene::PersonSaysCentre(CGeneral* person, const char* text, u32 columns) {
  CFace face;
  ManFace(person, face);
  Speak(face.pixels, person ? person->Name() : "", text, columns, 0, kPersonShadeColour, kCentre);
}
void CScene::ConsortSaysCentre(CWife* consort, const char* text, u32 columns) {
  CFace face;
  WomanFace(consort, face);
  Speak(face.pixels, consort ? consort->Name() : "", text, columns, 0, kConsortShadeColour, kCentre);
}
// The null face sends Speak to the plain text box, so the null name is never read.
void CScene::Narrate(const char* text, u32 columns) { Speak(nullptr, nullptr, text, columns, 0, 223, kCentre); }

// Reached from a click, from the last tick or from a quit. The remove command goes out while the
// canvas still exists; the balloon struct itself is a member and is used again.
void CScene::CloseSpeech() {
  EndWait();
  Stage(kStageRemove, kStageSpeech, &m_speech, 0);
  delete m_speech.canvas;
  m_speech.canvas = nullptr;
  m_speech.ticks = 0;
}

void CScene::StepSpeech() {
  // The count runs only while a speech waits, so a tick after the close can't close it twice.
  if (m_resume || m_speech.canvas == nullptr) return;
  if (++m_speech.ticks >= SpeechTicks()) CloseSpeech();
}

// ---- waits ----

// The program's quit request ends every wait at once.
void CScene::WaitForResume() {
  DrainInput();
  if (!PumpWhile([this] { return m_resume == 0; })) {
    if (m_speech.canvas != nullptr) CloseSpeech();
    // Needed when no speech was open, or when an override of EndWait leaves the flag at 0.
    m_resume = 1;
  }
}

// Wait(8) returns after eight calls of CountDownWait, or sooner on a click or quit. The scene has
// a single counter, so a Wait begun inside another takes over its count.
void CScene::Wait(u32 ticks) {
  m_waitTicks = ticks;
  if (ticks == 0) return;
  if (!PumpWhile([this] { return m_waitTicks != 0; })) m_waitTicks = 0;
}

bool CScene::CountDownWait() {
  if (m_waitTicks == 0) return false;
  --m_waitTicks;
  return true;
}

int CScene::EndTickWait() {
  if (m_waitTicks == 0) return 0;
  m_waitTicks = 0;
  return 1;
}

// ---- the stage ----

void CScene::MarkAllShown() {
  for (CSceneFigure* f : m_figures) f->Shown() = 1;
  for (CSceneSeat* s : m_seats) s->Shown() = 1;
}

void CScene::ClearShownMarks() {
  for (CSceneFigure* f : m_figures) f->Shown() = 0;
  for (CSceneSeat* s : m_seats) s->Shown() = 0;
}

// The figures and seats stay in their lists and only lose their marks, so AnimateFigures leaves
// them alone until they are marked again.
void CScene::ClearStage(int resetPictures) {
  ClearShownMarks();
  Stage(kStageClear, 0, nullptr, 0);
  if (resetPictures && m_window != nullptr) m_window->ResetPictures();
}

void CScene::UpdateFigure(CSceneFigure* figure) {
  const u32 kind = figure->FigureType() == CSceneFigure::kConsort && figure->Pose() == 2 ? kStageFigureOverlay : kStageFigure;
  Stage(kStageUpdate, kind, figure, 0);
}

void CScene::ShowCouple(CGeneral* person, CWife* consort) {
  delete m_couple;
  m_couple = new CCouplePicture;
  m_couple->person = person;
  m_couple->consort = consort;
  CFace man;
  ManFace(person, man);
  CFace woman;
  if (CTarvas3Doc* doc = g_World.DocumentField(); doc != nullptr && consort != nullptr) {
    // Her second face, from the second half of the sheet.
    CWife second = *consort;
    // The face is changed on a copy, so the consort keeps her own. Face 10 becomes 192.
    second.FaceField() = static_cast<u8>(consort->Face() + 182);
    doc->ReadWomanFaceCell(&second, woman.pixels);
  }
  // All three canvases are made before any is loaded, so a failed load still leaves Shown a canvas
  // for each count.
  for (int i = 0; i < 3; ++i) {
    auto* frame = new CCanvas8(280, 200);
    m_couple->frames[i] = frame;
  }
  for (int i = 0; i < 3; ++i) {
    if (!LoadSceneBackground(kCoupleFirstEntry + static_cast<u32>(i), m_couple->frames[i]->m_pPixels)) break;
    // The two faces stand 64 pixels in from either edge of the 280: his covers x 64 to 127, hers
    // 152 to 215.
    m_couple->frames[i]->Blit(64, 64, 64, 80, man.pixels, 1);
    m_couple->frames[i]->Blit(152, 64, 64, 80, woman.pixels, 1);
  }
  Stage(kStageAdd, kStageCouple, m_couple, 0);
  g_EventScriptServices.m_playEffect(51);
  // The picture moves only if the ticks of this wait call StepCouple; eight steps make two rounds
  // of its four-frame cycle.
  Wait(8);
  Stage(kStageRemove, kStageCouple, m_couple, 0);
  delete m_couple;
  m_couple = nullptr;
}

void CScene::StepCouple() {
  // Ticks may call this at any time; the picture exists only while ShowCouple runs.
  if (m_couple == nullptr) return;
  ++m_couple->frame;
  Stage(kStageUpdate, kStageCouple, m_couple, 0);
}

void CScene::ShowNightCaption() {
  delete m_caption;
  m_caption = new CNightCaption;
  m_caption->canvas = new CCanvas8(112, 16);
  Stage(kStageAdd, kStageNightCaption, m_caption, 0);
  Wait(9);
  Stage(kStageRemove, kStageNightCaption, m_caption, 0);
  delete m_caption;
  m_caption = nullptr;
}

void CScene::StepNightCaption() {
  if (m_caption == nullptr) return;
  CCanvas8& c = *m_caption->canvas;
  // Cleared each step because the text can shrink: step 6 allows 14 bytes and step 7 only 1.
  c.Fill(0);
  // The zeros supply the terminator, as only part of the caption is copied in.
  char text[sizeof kNightCaptionText] = {};
  std::memcpy(text, kNightCaptionText, NightCaptionBytes(m_caption->step));
  c.m_nColor = 184;
  c.DrawText(0, 0, text);
  ++m_caption->step;
  Stage(kStageUpdate, kStageNightCaption, m_caption, 0);
}

// ---- talk balloons ----

void CScene::ShowTalk(CSceneTalk* entry) {
  if (entry == nullptr || entry->figure == nullptr) return;
  const char* line = entry->figure->TalkLine();
  if (line == nullptr) return;
  // An entry shown twice without HideTalk between would otherwise leak its first text and canvas.
  delete[] entry->text;
  delete entry->canvas;
  const std::size_t capacity = 2 * std::strlen(line) + 2;
  entry->text = new char[capacity]();
  WrapText(line, entry->text, capacity, 14);
  int longest = 0, lines = 1, run = 0;
  for (const char* p = entry->text; *p; ++p) {
    if (*p == '\n') {
      ++lines;
      run = 0;
    } else {
      longest = std::max(longest, ++run);
    }
  }
  // Two bytes fill one 16-pixel cell, with a cell added at each side, and an odd byte takes a
  // whole cell more. Both 13 and 14 bytes give 144 pixels; two lines give a height of 64.
  const int w = 16 * (longest / 2 + 2) + (longest % 2 ? 16 : 0);
  const int h = 16 * (lines + 2);
  entry->canvas = new CCanvas8(static_cast<s16>(w), static_cast<s16>(h));
  entry->canvas->DrawFrameDown(0, 0, static_cast<s16>(w), static_cast<s16>(h), -1);
  entry->canvas->m_nColor = 223;
  entry->canvas->DrawText(16, 8, entry->text);
  Stage(kStageAdd, kStageTalk, entry, 0);
}

void CScene::HideTalk(CSceneTalk* entry) {
  if (entry == nullptr) return;
  Stage(kStageRemove, kStageTalk, entry, 0);
  delete entry->canvas;
  entry->canvas = nullptr;
  delete[] entry->text;
  entry->text = nullptr;
  // A counter above 8 means the figure was talking. Back at 0 it must count up to 8 again before
  // StepTalk can start it anew.
  if (entry->figure != nullptr && entry->figure->TalkCounter() > 8) entry->figure->TalkCounter() = 0;
}

CSceneTalk* CScene::FindTalk(CSceneFigure* figure) {
  for (CSceneTalk* t : m_talks)
    if (t->figure == figure) return t;
  return nullptr;
}

int CScene::CountTalkingFigures() const {
  return static_cast<int>(std::count_if(m_figures.begin(), m_figures.end(), [](CSceneFigure* f) { return f->IsTalking(); }));
}

CSceneFigure* CScene::FirstOfType(int type) const {
  for (CSceneFigure* f : m_figures)
    if (f->FigureType() == type) return f;
  return nullptr;
}

int CScene::CountOfType(int type) const {
  return static_cast<int>(
      std::count_if(m_figures.begin(), m_figures.end(), [type](CSceneFigure* f) { return f->FigureType() == type; }));
}

// ---- the court ----

u8 CScene::AddCourtFigures(CGeneral* host, CWifeList& consorts, CGeneralList& guests) {
  if (host != nullptr) m_figures.push_back(new CGeneralFigure(host));
  // This sorts the caller's own list, so its order is changed afterwards.
  consorts.SortByKey(1, true);
  int placedConsorts = 0;
  // Places go by the number placed, not by i, so a null entry leaves no gap. The consorts get 1 to
  // 8.
  for (int i = 0; i < consorts.GetCount() && placedConsorts < 8; ++i)
    if (CWife* w = consorts.GetAt(i)) m_figures.push_back(new CConsortFigure(w, static_cast<u32>(1 + placedConsorts++)));
  guests.SortByKey(7, false);
  // Places 9 to 16 have the same coordinates as 1 to 8, so starting at 9 + placedConsorts passes
  // the spots already taken. After three consorts the first guest gets 12, the same spot as 4.
  // Eight of each end at 24, just below the unit's place 25.
  int placedGuests = 0;
  for (int i = 0; i < guests.GetCount() && placedGuests < 8; ++i)
    if (CGeneral* g = guests.GetAt(i))
      m_figures.push_back(new CPersonFigure(g, static_cast<u32>(9 + placedConsorts + placedGuests++)));
  const CCity* city = host != nullptr ? host->City() : nullptr;
  const u32 style = city != nullptr ? city->Style() : 0;
  m_figures.push_back(new CMusiciansFigure(style, 26));
  m_figures.push_back(new CMusiciansFigure(style, 27));
  const int placed = placedConsorts + placedGuests;
  // Dancers come only to a small court, and only in the styles for which CDancersFigure has its
  // own sprites.
  if (placed <= 4 && (style == 0 || style == 2 || style == 3 || style == 4)) {
    m_figures.push_back(new CDancersFigure(style, 28));
    m_figures.push_back(new CDancersFigure(style, 29));
  }
  // Each figure now in the list gets a talk entry, so this must run after the last one is added. A
  // second call would give the earlier figures another entry.
  for (CSceneFigure* f : m_figures) {
    auto* t = new CSceneTalk;
    t->figure = f;
    m_talks.push_back(t);
  }
  return static_cast<u8>(placed);
}

void CScene::AddSeats(CCity* city, u32 count) {
  if (count == 0) return;
  const u32 style = city != nullptr ? city->Style() : 0;
  // These styles get the fixed seats 0 to 3 whatever the count. The others get one seat for each
  // count, up to eight, from index 4: a count of 3 gives seats 4, 5 and 6.
  if (style == 1 || style == 5 || style == 6) {
    for (u32 i = 0; i < 4; ++i) m_seats.push_back(new CSceneSeat(city, i));
  } else {
    for (u32 i = 0; i < count && i < 8; ++i) m_seats.push_back(new CSceneSeat(city, 4 + i));
  }
}
