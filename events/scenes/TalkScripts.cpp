// The scripts of the talk scenes, step by step.
#include "events/scenes/TalkScripts.h"

#include <iterator>

#include "events/scenes/TalkScene.h"

namespace {

using R = CEventTalkScene;

// The arguments follow the order of reading, not that of the step: message comes before count
// here, and the braces swap them. Person, nation and city slots left out hold kNobody, which the
// interpreter turns into null.
constexpr TalkStep Say(u8 panel, u8 speaker, u16 message, u8 count, u8 columns, u8 p1 = R::kNobody,
                       u8 p2 = R::kNobody, u8 nation = R::kNobody, u8 city = R::kNobody) {
  return {TalkStep::kSay, panel, speaker, count, message, 0, columns, p1, p2, nation, city};
}
// The cue number travels in the panel field, and the value is a picture, an effect, a piece of
// music or a number of ticks, depending on the cue.
constexpr TalkStep Cue(u8 cue, u16 value = 0) {
  return {TalkStep::kCue, cue, R::kNobody, 0, 0, value, 0, R::kNobody, R::kNobody, R::kNobody, R::kNobody};
}
// Control steps reuse the speech fields: the mask goes in the message field and the skip count in
// the value field.
constexpr TalkStep Control(u8 op, u16 mask, u16 skip) {
  return {op, 0, R::kNobody, 0, mask, skip, 0, R::kNobody, R::kNobody, R::kNobody, R::kNobody};
}
// Works for words 0 to 8, the only ones the mask tests look at; Bit(3) is 8.
constexpr u16 Bit(int word) { return static_cast<u16>(1u << word); }
// Runs the next steps only if all the words in the mask are present, and otherwise passes over as
// many as skip says. The count is in steps, not messages, so it must be changed whenever a step is
// added to or removed from the guarded group.
constexpr TalkStep Unless(u16 mask, u16 skip) { return Control(TalkStep::kUnless, mask, skip); }
// Runs the next steps only if all the words in the mask are missing; a single present one causes
// the skip.
constexpr TalkStep UnlessNone(u16 mask, u16 skip) { return Control(TalkStep::kUnlessNone, mask, skip); }
// The consort role lies beyond the mask's nine words, so it is named in the speaker field and
// tested by a step of its own.
constexpr TalkStep UnlessConsort(u16 skip) {
  return {TalkStep::kUnlessRole, 0, R::kConsort, 0, 0, skip, 0, R::kNobody, R::kNobody, R::kNobody, R::kNobody};
}
// Skips when scene 30 found no second great nation; the interpreter itself names the role.
constexpr TalkStep UnlessOther(u16 skip) { return Control(TalkStep::kUnlessOther, 0, skip); }
// Skips without a test. Placed at the end of one branch, it keeps the other from being played as
// well.
constexpr TalkStep Jump(u16 skip) { return Control(TalkStep::kJump, 0, skip); }
// The skip is taken when the offer is refused, so the steps for acceptance come straight after
// this one.
constexpr TalkStep Recruit(u16 skip) { return Control(TalkStep::kRecruit, 0, skip); }
// Ends the script early, so that steps placed behind it can be reached only by a skip.
constexpr TalkStep End() { return Control(TalkStep::kStop, 0, 0); }

// There is no opening picture cue because staging the court already shows the hall. The host, word
// 0, keeps the top left and the guests share the bottom right.
constexpr TalkStep kScene2[] = {
    Say(kTalkTopLeft, 0, 4032, 3, 38),
    Say(kTalkNarration, R::kNobody, 4035, 1, 38),
    Say(kTalkBottomRight, 2, 4036, 1, 38),
    Say(kTalkNarration, R::kNobody, 4037, 2, 38),
    Say(kTalkBottomRight, 1, 4039, 1, 38),
    Say(kTalkNarration, R::kNobody, 4040, 1, 38),
    Say(kTalkBottomRight, 4, 4041, 1, 38),
    Say(kTalkTopLeft, 0, 4042, 2, 38),
    Say(kTalkBottomRight, 2, 4044, 2, 38),
    Say(kTalkTopLeft, 0, 4046, 1, 38),
    Say(kTalkBottomRight, 2, 4047, 1, 38),
    Say(kTalkTopLeft, 0, 4048, 1, 38),
    Say(kTalkBottomRight, 1, 4049, 1, 38),
    Say(kTalkTopLeft, 0, 4050, 1, 38),
    Say(kTalkBottomRight, 3, 4051, 1, 38),
};
// Word 2 is the host, word 1 his consort and word 3 a guest. Word 0 comes in only after the effect
// and the change to music 16. Play does not put the old music back after this scene, so 16 is what
// goes on playing.
constexpr TalkStep kScene9[] = {
    Say(kTalkTopLeft, 2, 4141, 1, 38),
    Say(kTalkBottomRight, 3, 4142, 2, 38),
    Say(kTalkTopLeft, 2, 4144, 2, 38),
    Say(kTalkConsortBottomRight, 1, 4146, 1, 38),
    Cue(kCueEffect, 53),
    Say(kTalkTopLeft, 2, 4147, 2, 38),
    Cue(kCueMusic, 16),
    Say(kTalkCentre, 0, 4149, 1, 38),
    Say(kTalkConsortBottomRight, 1, 4150, 1, 38),
    Say(kTalkBottomRight, 3, 4151, 1, 38),
    Say(kTalkTopLeft, 2, 4152, 1, 38),
    Say(kTalkBottomRight, 0, 4153, 1, 38),
    Say(kTalkTopLeft, 2, 4154, 1, 38),
    Say(kTalkBottomRight, 0, 4155, 2, 38),
};
// No figures are staged for this scene, so the script opens with a fade to its own picture.
constexpr TalkStep kScene10[] = {
    Cue(kCueFade, 14),
    Say(kTalkCentre, 1, 4182, 1, 38),
    Say(kTalkTopLeft, 0, 4183, 1, 38),
    Say(kTalkNarration, R::kNobody, 4184, 1, 38),
};
// Each looping effect is ended by a stop cue with the same number: 19 runs under messages 4201 to
// 4205, 22 under 4207, and 23 under 4210 and 4211. Near the end effect 20 is waited for, so that
// 21 does not start over it.
constexpr TalkStep kScene11[] = {
    Cue(kCueFade, 15),
    Cue(kCueEffect, 20),
    Cue(kCueWait, 3),
    Say(kTalkNarration, R::kNobody, 4200, 1, 38),
    Cue(kCueLoop, 19),
    Say(kTalkBottomRight, 2, 4201, 1, 38),
    Say(kTalkNarration, R::kNobody, 4202, 1, 38),
    Say(kTalkTopLeft, 1, 4203, 1, 38),
    Say(kTalkBottomRight, 0, 4204, 1, 38),
    Say(kTalkTopLeft, 1, 4205, 1, 38),
    Cue(kCueStop, 19),
    Say(kTalkNarration, R::kNobody, 4206, 1, 30),
    Cue(kCueLoop, 22),
    Say(kTalkCentre, 2, 4207, 1, 38),
    Cue(kCueStop, 22),
    Say(kTalkNarration, R::kNobody, 4208, 1, 30),
    Say(kTalkCentre, 2, 4209, 1, 38),
    Cue(kCueLoop, 23),
    Say(kTalkNarration, R::kNobody, 4210, 1, 30),
    Say(kTalkBottomRight, 0, 4211, 1, 38),
    Cue(kCueStop, 23),
    Cue(kCueEffect, 20),
    Cue(kCueFinish, 20),
    Cue(kCueEffect, 21),
    Say(kTalkTopLeft, 1, 4212, 1, 38),
};
// The speakers are roles worked out from the city in word 0. If the city has no second general,
// his lines drop out and the king's remain. Messages 7708, 7714 and 7715 also get the king as
// their first person.
constexpr TalkStep kScene24[] = {
    Cue(kCueFade, 19),
    Say(kTalkTopLeft, R::kKing, 7708, 1, 38, R::kKing, R::kNobody, R::kNobody, R::kNobody),
    Say(kTalkBottomRight, R::kAblest, 7709, 1, 38),
    Say(kTalkTopLeft, R::kKing, 7710, 1, 38),
    Say(kTalkBottomRight, R::kAblest, 7711, 3, 38),
    Say(kTalkTopLeft, R::kKing, 7714, 1, 38, R::kKing, R::kNobody, R::kNobody, R::kNobody),
    Say(kTalkTopLeft, R::kKing, 7715, 1, 38, R::kKing, R::kNobody, R::kNobody, R::kNobody),
};
// The same pair of roles as in scene 24 over picture 16. Message 7721 has a count of 2, so the
// king's next line is 7723.
constexpr TalkStep kScene25[] = {
    Cue(kCueFade, 16),
    Say(kTalkTopLeft, R::kKing, 7718, 1, 38, R::kKing, R::kNobody, R::kNobody, R::kNobody),
    Say(kTalkBottomRight, R::kAblest, 7719, 1, 38),
    Say(kTalkTopLeft, R::kKing, 7720, 1, 38),
    Say(kTalkBottomRight, R::kAblest, 7721, 2, 38),
    Say(kTalkTopLeft, R::kKing, 7723, 1, 38, R::kKing, R::kNobody, R::kNobody, R::kNobody),
    Say(kTalkBottomRight, R::kAblest, 7724, 1, 38),
    Say(kTalkTopLeft, R::kKing, 7725, 1, 38, R::kKing, R::kNobody, R::kNobody, R::kNobody),
};
// Again king and general, over picture 20. The step at 7734 speaks three messages, up to 7736,
// before the king closes with 7737.
constexpr TalkStep kScene26[] = {
    Cue(kCueFade, 20),
    Say(kTalkTopLeft, R::kKing, 7728, 1, 38, R::kKing, R::kNobody, R::kNobody, R::kNobody),
    Say(kTalkBottomRight, R::kAblest, 7729, 1, 38),
    Say(kTalkTopLeft, R::kKing, 7730, 1, 38, R::kKing, R::kNobody, R::kNobody, R::kNobody),
    Say(kTalkBottomRight, R::kAblest, 7731, 2, 38),
    Say(kTalkTopLeft, R::kKing, 7733, 1, 38),
    Say(kTalkBottomRight, R::kAblest, 7734, 3, 38),
    Say(kTalkTopLeft, R::kKing, 7737, 1, 38, R::kKing, R::kNobody, R::kNobody, R::kNobody),
};
// No line here is given the king as a person except the first, 7740; the others pass no records
// for their text.
constexpr TalkStep kScene27[] = {
    Cue(kCueFade, 17),
    Say(kTalkTopLeft, R::kKing, 7740, 1, 38, R::kKing, R::kNobody, R::kNobody, R::kNobody),
    Say(kTalkBottomRight, R::kAblest, 7741, 1, 38),
    Say(kTalkTopLeft, R::kKing, 7742, 1, 38),
    Say(kTalkBottomRight, R::kAblest, 7743, 2, 38),
    Say(kTalkTopLeft, R::kKing, 7745, 1, 38),
    Say(kTalkBottomRight, R::kAblest, 7746, 1, 38),
    Say(kTalkTopLeft, R::kKing, 7747, 1, 38),
    Say(kTalkBottomRight, R::kAblest, 7748, 2, 38),
    Say(kTalkTopLeft, R::kKing, 7750, 1, 38),
    Say(kTalkBottomRight, R::kAblest, 7751, 1, 38),
    Say(kTalkTopLeft, R::kKing, 7752, 1, 38),
};
// The two guests are the first two of the sorted generals and share one corner. In a nation with a
// single general the second role is null, and messages 7757 and 7760 are left out.
constexpr TalkStep kScene28[] = {
    Cue(kCueFade, 18),
    Say(kTalkBottomRight, R::kGuest1, 7756, 1, 38, R::kGuest1, R::kKing, R::kNobody, R::kNobody),
    Say(kTalkBottomRight, R::kGuest2, 7757, 1, 38),
    Say(kTalkTopLeft, R::kKing, 7758, 1, 38),
    Say(kTalkBottomRight, R::kGuest1, 7759, 1, 38, R::kGuest1, R::kKing, R::kNobody, R::kNobody),
    Say(kTalkBottomRight, R::kGuest2, 7760, 1, 38),
    Say(kTalkTopLeft, R::kKing, 7761, 1, 38),
    Say(kTalkBottomRight, R::kGuest1, 7762, 1, 38),
};
// The guests who speak are also the first two generals invited to the court. Where a guest's line
// takes two persons, the speaker comes first and the king second.
constexpr TalkStep kScene29[] = {
    Say(kTalkTopLeft, R::kKing, 7770, 1, 38),
    Say(kTalkBottomRight, R::kGuest1, 7771, 1, 38, R::kGuest1, R::kKing, R::kNobody, R::kNobody),
    Say(kTalkBottomRight, R::kGuest2, 7772, 1, 38),
    Say(kTalkBottomRight, R::kGuest2, 7773, 1, 38, R::kGuest2, R::kKing, R::kNobody, R::kNobody),
    Say(kTalkTopLeft, R::kKing, 7774, 1, 38, R::kKing, R::kNobody, R::kNobody, R::kNobody),
    Say(kTalkTopLeft, R::kKing, 7775, 1, 38),
    Say(kTalkBottomRight, R::kGuest1, 7776, 1, 38),
    Say(kTalkTopLeft, R::kKing, 7777, 1, 38),
};
// Just one of messages 7789 and 7790 is spoken. With a second great nation, 7789 names it and the
// jump passes over 7790. Without one, the skip of 2 passes over 7789 and the jump, and 7790 names
// the king's own nation. Both ways meet again at 7791.
constexpr TalkStep kScene30[] = {
    Say(kTalkTopLeft, R::kKing, 7779, 1, 38),
    Say(kTalkBottomRight, R::kGuest1, 7780, 1, 38, R::kGuest1, R::kKing, R::kNobody, R::kNobody),
    Say(kTalkBottomRight, R::kGuest2, 7781, 1, 38),
    Say(kTalkBottomRight, R::kGuest1, 7782, 1, 38, R::kGuest1, R::kKing, R::kNobody, R::kNobody),
    Say(kTalkTopLeft, R::kKing, 7783, 1, 38, R::kKing, R::kNobody, R::kNobody, R::kNobody),
    Say(kTalkBottomRight, R::kStock, 7784, 1, 38),
    Say(kTalkCentre, R::kStock, 7785, 1, 38),
    Say(kTalkCentre, R::kStock, 7786, 1, 38, R::kKing, R::kNobody, R::kNobody, R::kNobody),
    Say(kTalkTopLeft, R::kKing, 7787, 1, 38, R::kKing, R::kNobody, R::kNobody, R::kNobody),
    Say(kTalkTopLeft, R::kKing, 7788, 1, 38),
    UnlessOther(2),
    Say(kTalkBottomRight, R::kStock, 7789, 1, 38, R::kKing, R::kNobody, R::kOtherNation, R::kNobody),
    Jump(1),
    Say(kTalkBottomRight, R::kStock, 7790, 1, 38, R::kKing, R::kNobody, R::kNationOf, R::kNobody),
    Say(kTalkTopLeft, R::kKing, 7791, 1, 38),
    Say(kTalkTopLeft, R::kKing, 7792, 1, 38, R::kKing, R::kNobody, R::kNobody, R::kNobody),
    Say(kTalkBottomRight, R::kGuest2, 7793, 1, 38),
};
// The last argument of the first line is word 5, the city of the hall, placed in the city slot.
// Word 2 has no line, as it only lends its nation for the guests. Message 10026 is set 40 columns
// wide instead of 38.
constexpr TalkStep kScene32[] = {
    Say(kTalkTopLeft, 0, 10025, 1, 38, R::kNobody, R::kNobody, R::kNobody, 5),
    Say(kTalkNarration, R::kNobody, 10026, 1, 40),
    Say(kTalkBottomRight, 1, 10027, 1, 38),
    Say(kTalkTopLeft, 0, 10028, 2, 38),
    Say(kTalkBottomRight, 1, 10030, 1, 38),
    Say(kTalkTopLeft, 0, 10031, 1, 38),
    Say(kTalkNarration, R::kNobody, 10032, 1, 38),
    Say(kTalkBottomRight, 3, 10033, 1, 38),
    Say(kTalkBottomRight, 4, 10034, 1, 38),
    Say(kTalkBottomRight, 1, 10035, 1, 38),
    Say(kTalkBottomRight, 4, 10036, 1, 38),
    Say(kTalkBottomRight, 1, 10037, 1, 38),
    Say(kTalkNarration, R::kNobody, 10038, 1, 38),
};
// The consort opens from the top left, the corner that the host, word 3, uses afterwards. The
// temporary generals are named by their roles because they are not in the cast; word 0 has no
// line.
constexpr TalkStep kScene33[] = {
    Say(kTalkConsortTopLeft, 1, 10043, 3, 38),
    Say(kTalkBottomRight, R::kTemp1, 10046, 1, 38),
    Say(kTalkBottomRight, R::kTemp2, 10047, 1, 38),
    Say(kTalkTopLeft, 3, 10048, 1, 38),
    Say(kTalkNarration, R::kNobody, 10049, 1, 38),
    Say(kTalkTopLeft, 3, 10050, 1, 38),
    Say(kTalkNarration, R::kNobody, 10051, 2, 38),
    Say(kTalkBottomRight, 4, 10053, 2, 38),
    Say(kTalkBottomRight, 5, 10055, 1, 38),
};
// The offer splits the script. If it is accepted, messages 10127 and 10128 follow and End stops
// there. If it is refused, the skip of 3 passes over those two lines and End, and 10130 and 10131
// are spoken. A line added to the first branch means raising the 3.
constexpr TalkStep kScene38[] = {
    Say(kTalkBottomRight, 1, 10118, 1, 38, 0, R::kNobody, R::kNobody, R::kNobody),
    Say(kTalkTopLeft, 0, 10119, 1, 38, 0, 1, R::kNobody, R::kNobody),
    Say(kTalkBottomRight, 1, 10120, 1, 38),
    Say(kTalkTopLeft, 0, 10121, 1, 38),
    Cue(kCueDarkPassage),
    Say(kTalkBottomRight, 1, 10122, 2, 38),
    Say(kTalkTopLeft, 0, 10124, 1, 38, 0, R::kNobody, R::kNobody, R::kNobody),
    Say(kTalkBottomRight, 1, 10125, 1, 38, R::kNobody, R::kNobody, R::kNationOf, R::kNobody),
    Say(kTalkBottomRight, 1, 10126, 1, 38),
    Recruit(3),
    Say(kTalkTopLeft, 0, 10127, 1, 38),
    Say(kTalkBottomRight, 1, 10128, 1, 38),
    End(),
    Say(kTalkTopLeft, 0, 10130, 1, 38),
    Say(kTalkBottomRight, 1, 10131, 1, 38),
};
// The awaited effects 19 and 18 are played once, not looped; a loop would keep the busy wait from
// ending. Effects 22 and 23 are not waited for, so they sound under the speeches that follow.
constexpr TalkStep kScene39[] = {
    Cue(kCueFade, 24),
    Say(kTalkBottomRight, 2, 10146, 1, 38),
    Say(kTalkTopLeft, 0, 10147, 1, 38),
    Say(kTalkBottomRight, 2, 10148, 1, 38),
    Cue(kCueEffect, 19),
    Say(kTalkNarration, R::kNobody, 10149, 1, 38),
    Cue(kCueAwait, 19),
    Cue(kCueEffect, 22),
    Say(kTalkTopLeft, 0, 10150, 1, 38),
    Cue(kCueEffect, 23),
    Say(kTalkBottomRight, 1, 10151, 1, 38),
    Say(kTalkTopLeft, 0, 10152, 1, 38),
    Cue(kCueEffect, 18),
    Cue(kCueAwait, 18),
    Cue(kCueEffect, 21),
    Say(kTalkBottomRight, 1, 10153, 1, 38),
};
// Words 0, 1 and 2 are the speakers and word 3 is the city of the hall, so 3 must not be used as a
// speaker.
constexpr TalkStep kScene40[] = {
    Say(kTalkBottomRight, 1, 10159, 1, 38),
    Say(kTalkTopLeft, 0, 10160, 1, 38),
    Say(kTalkBottomRight, 2, 10161, 1, 38),
    Say(kTalkBottomRight, 1, 10162, 3, 38),
    Say(kTalkNarration, R::kNobody, 10165, 1, 38),
    Say(kTalkTopLeft, 0, 10166, 1, 38),
    Say(kTalkBottomRight, 2, 10167, 1, 38),
    Say(kTalkTopLeft, 0, 10168, 1, 38),
};
// The consort's lines belong to the temporary record made during staging, so they are spoken
// whatever consorts the host has. The inset picture takes its turn like a speech: message 10218
// comes only after that wait is over.
constexpr TalkStep kScene44[] = {
    Say(kTalkBottomRight, 2, 10205, 1, 38),
    Say(kTalkTopLeft, 0, 10206, 1, 38),
    Say(kTalkBottomRight, 2, 10207, 1, 38),
    Say(kTalkNarration, R::kNobody, 10208, 1, 38),
    Say(kTalkTopLeft, 0, 10209, 1, 38),
    Cue(kCueEffect, 49),
    Say(kTalkConsortBottomRight, R::kConsort, 10210, 2, 38),
    Say(kTalkTopLeft, 0, 10212, 2, 38),
    Say(kTalkConsortBottomRight, R::kConsort, 10214, 1, 38),
    Say(kTalkNarration, R::kNobody, 10215, 3, 38),
    Cue(kCueEffect, 50),
    Cue(kCueInset),
    Say(kTalkTopLeft, 0, 10218, 1, 38),
    Say(kTalkNarration, R::kNobody, 10219, 1, 38),
    Say(kTalkBottomRight, 2, 10220, 1, 38),
    Cue(kCueEffect, 1),
    Say(kTalkConsortBottomRight, R::kConsort, 10221, 1, 38),
    Cue(kCueEffect, 37),
    Say(kTalkTopLeft, 0, 10222, 1, 38),
    Say(kTalkBottomRight, 1, 10223, 1, 38),
    Say(kTalkTopLeft, 0, 10224, 1, 38),
    Say(kTalkNarration, R::kNobody, 10225, 1, 38),
    Say(kTalkTopLeft, 0, 10226, 1, 38),
    Say(kTalkBottomRight, 1, 10227, 1, 38),
    Say(kTalkTopLeft, 0, 10228, 1, 38),
    Say(kTalkNarration, R::kNobody, 10229, 1, 38),
};
// Both speakers come straight from the cast and no figures are staged. In messages 10569 and 10571
// the speaker, word 1, is the first person and word 0 the second.
constexpr TalkStep kScene48[] = {
    Cue(kCueFade, 23),
    Say(kTalkBottomRight, 1, 10569, 1, 38, 1, 0, R::kNobody, R::kNobody),
    Say(kTalkTopLeft, 0, 10570, 1, 38),
    Say(kTalkBottomRight, 1, 10571, 1, 38, 1, 0, R::kNobody, R::kNobody),
    Say(kTalkTopLeft, 0, 10572, 1, 38),
};
// The seven steps after the test, messages 4272 to 4279, are the part with the consort. Without
// her the script goes from 4271 straight to 4280. The test is needed because a missing speaker
// loses only his own lines, and the host would go on talking to nobody.
constexpr TalkStep kScene67[] = {
    Say(kTalkBottomRight, R::kGuest1, 4267, 1, 38, R::kGuest1, 0, R::kNobody, R::kNobody),
    Say(kTalkTopLeft, 0, 4268, 1, 38),
    Say(kTalkBottomRight, R::kGuest1, 4269, 1, 38, R::kGuest1, 0, R::kNobody, R::kNobody),
    Say(kTalkTopLeft, 0, 4270, 2, 38),
    UnlessConsort(7),
    Say(kTalkTopLeft, 0, 4272, 1, 38),
    Say(kTalkConsortBottomRight, R::kConsort, 4273, 1, 38),
    Say(kTalkTopLeft, 0, 4274, 1, 38),
    Say(kTalkNarration, R::kNobody, 4275, 2, 38),
    Say(kTalkTopLeft, 0, 4277, 1, 38),
    Say(kTalkConsortBottomRight, R::kConsort, 4278, 1, 38),
    Say(kTalkTopLeft, 0, 4279, 1, 38),
    Say(kTalkBottomRight, R::kGuest1, 4280, 1, 38, R::kGuest1, 0, R::kNobody, R::kNobody),
};
// Word 2 is a consort and therefore needs the consort panel. Words 3 to 8 only sit at the court
// and have no lines.
constexpr TalkStep kScene68[] = {
    Say(kTalkBottomRight, 1, 4286, 1, 38),
    Say(kTalkConsortBottomRight, 2, 4287, 1, 38),
    Say(kTalkTopLeft, 0, 4288, 1, 38),
    Say(kTalkConsortBottomRight, 2, 4289, 1, 38),
    Say(kTalkTopLeft, 0, 4290, 2, 38),
    Say(kTalkBottomRight, 1, 4292, 1, 38),
    Say(kTalkTopLeft, 0, 4293, 1, 38),
    Say(kTalkBottomRight, 1, 4294, 1, 38),
};
// Each guest has a guarded group holding the host's line and the guest's reply, so a missing guest
// takes the host's line to him along. The group for word 3 has three steps, the others two;
// message 4300 with its count of 2 is still one step. With no guests at all, only 4298, 4299, 4318
// and 4319 are spoken.
constexpr TalkStep kScene69[] = {
    Say(kTalkTopLeft, 0, 4298, 1, 38),
    Say(kTalkNarration, R::kNobody, 4299, 1, 38),
    Unless(Bit(1), 2),
    Say(kTalkTopLeft, 0, 4300, 2, 38),
    Say(kTalkBottomRight, 1, 4302, 1, 38),
    Unless(Bit(2), 2),
    Say(kTalkTopLeft, 0, 4303, 1, 38),
    Say(kTalkBottomRight, 2, 4304, 1, 38),
    Unless(Bit(3), 3),
    Say(kTalkTopLeft, 0, 4305, 1, 38),
    Say(kTalkBottomRight, 3, 4306, 1, 38),
    Say(kTalkTopLeft, 0, 4307, 1, 38),
    Unless(Bit(4), 2),
    Say(kTalkTopLeft, 0, 4308, 1, 38),
    Say(kTalkBottomRight, 4, 4309, 1, 38),
    Unless(Bit(5), 2),
    Say(kTalkTopLeft, 0, 4310, 1, 38),
    Say(kTalkBottomRight, 5, 4311, 1, 38),
    Unless(Bit(6), 2),
    Say(kTalkTopLeft, 0, 4312, 1, 38),
    Say(kTalkBottomRight, 6, 4313, 1, 38),
    Unless(Bit(7), 2),
    Say(kTalkTopLeft, 0, 4314, 1, 38),
    Say(kTalkBottomRight, 7, 4315, 1, 38),
    Unless(Bit(8), 2),
    Say(kTalkTopLeft, 0, 4316, 1, 38),
    Say(kTalkBottomRight, 8, 4317, 1, 38),
    Say(kTalkTopLeft, 0, 4318, 2, 38),
};
// The only guest who speaks is the first general found for the court. If none was found, his three
// lines drop out and the host's three are still spoken.
constexpr TalkStep kScene71[] = {
    Say(kTalkBottomRight, R::kGuest1, 4335, 1, 38, R::kGuest1, 0, R::kNobody, R::kNobody),
    Say(kTalkTopLeft, 0, 4336, 1, 38),
    Say(kTalkBottomRight, R::kGuest1, 4337, 1, 38),
    Say(kTalkTopLeft, 0, 4338, 1, 38),
    Say(kTalkBottomRight, R::kGuest1, 4339, 1, 38, R::kGuest1, 0, R::kNobody, R::kNobody),
    Say(kTalkTopLeft, 0, 4340, 1, 38),
};
// The night cue takes the figures off the stage, so the lines from 4372 on are spoken over the
// night picture of the same hall.
constexpr TalkStep kScene73[] = {
    Say(kTalkBottomRight, 1, 4366, 1, 38),
    Say(kTalkTopLeft, 0, 4367, 1, 38),
    Say(kTalkBottomRight, 1, 4368, 1, 38),
    Say(kTalkTopLeft, 0, 4369, 1, 38),
    Say(kTalkBottomRight, 2, 4370, 1, 38),
    Say(kTalkBottomRight, 1, 4371, 1, 38),
    Cue(kCueNight),
    Say(kTalkNarration, R::kNobody, 4372, 1, 38),
    Say(kTalkTopLeft, 0, 4373, 2, 38),
    Say(kTalkBottomRight, 2, 4375, 1, 38),
};
// After the night cue the host has no more lines, and word 2 takes over the top left corner
// opposite words 3 and 4. The kStock role is the temporary person made during staging, who speaks
// without a place among the guests.
constexpr TalkStep kScene76[] = {
    Say(kTalkTopLeft, 0, 4405, 1, 38),
    Say(kTalkConsortBottomRight, 5, 4406, 1, 38),
    Say(kTalkTopLeft, 0, 4407, 1, 38),
    Say(kTalkBottomRight, 1, 4408, 1, 38),
    Say(kTalkTopLeft, 0, 4409, 1, 38),
    Say(kTalkBottomRight, 1, 4410, 1, 38),
    Say(kTalkBottomRight, 2, 4411, 1, 38),
    Say(kTalkTopLeft, 0, 4412, 1, 38),
    Say(kTalkBottomRight, R::kStock, 4413, 2, 38),
    Say(kTalkTopLeft, 0, 4415, 1, 38),
    Say(kTalkBottomRight, R::kStock, 4416, 1, 38),
    Say(kTalkTopLeft, 0, 4417, 1, 38),
    Cue(kCueNight),
    Say(kTalkTopLeft, 2, 4418, 1, 38),
    Say(kTalkBottomRight, 3, 4419, 1, 38),
    Say(kTalkTopLeft, 2, 4420, 1, 38),
    Say(kTalkBottomRight, 4, 4421, 1, 38),
    Say(kTalkBottomRight, 3, 4422, 1, 38),
    Say(kTalkBottomRight, 4, 4423, 1, 38),
    Say(kTalkTopLeft, 2, 4424, 1, 38),
    Say(kTalkBottomRight, 4, 4425, 1, 38),
    Say(kTalkTopLeft, 2, 4426, 1, 38),
    Say(kTalkBottomRight, 3, 4427, 1, 38),
    Say(kTalkTopLeft, 2, 4428, 1, 38),
    Say(kTalkBottomRight, 4, 4429, 2, 38),
};
// The part of word 1 is not guarded, while words 2 and 3 each have a group of two steps. With word
// 2 missing the script goes from 4436 to the test for word 3.
constexpr TalkStep kScene77[] = {
    Say(kTalkTopLeft, 0, 4432, 1, 38),
    Say(kTalkBottomRight, 1, 4433, 1, 38),
    Say(kTalkTopLeft, 0, 4434, 2, 38),
    Say(kTalkBottomRight, 1, 4436, 1, 38),
    Unless(Bit(2), 2),
    Say(kTalkTopLeft, 0, 4437, 1, 38),
    Say(kTalkBottomRight, 2, 4438, 1, 38),
    Unless(Bit(3), 2),
    Say(kTalkTopLeft, 0, 4439, 1, 38),
    Say(kTalkBottomRight, 3, 4440, 1, 38),
};
// A plain exchange of four lines between the host and his one named guest.
constexpr TalkStep kScene82[] = {
    Say(kTalkTopLeft, 0, 10266, 1, 38),
    Say(kTalkBottomRight, 1, 10267, 1, 38),
    Say(kTalkTopLeft, 0, 10268, 1, 38),
    Say(kTalkBottomRight, 1, 10269, 1, 38),
};
// With words 1 and 2 both missing, word 8 speaks and End stops the script; if either is there, the
// skip of 4 passes over that ending. The skip of 9 for word 2 counts the inner test as a step and
// lands on message 10288. The inner skip of 4 lands there too, and is taken unless words 3, 5, 6
// and 7 are all present. Changing a step in the inner group therefore means changing both numbers.
constexpr TalkStep kScene83[] = {
    Say(kTalkTopLeft, 0, 10273, 1, 38),
    UnlessNone(Bit(1) | Bit(2), 4),
    Say(kTalkBottomRight, 8, 10296, 1, 38, 8, 0, R::kNobody, R::kNobody),
    Say(kTalkBottomRight, 8, 10297, 1, 38, 8, 0, R::kNobody, R::kNobody),
    Say(kTalkTopLeft, 0, 10298, 1, 38),
    End(),
    Unless(Bit(1), 5),
    Say(kTalkBottomRight, 1, 10274, 1, 38),
    Say(kTalkTopLeft, 0, 10275, 1, 38),
    Say(kTalkBottomRight, 1, 10276, 1, 38),
    Say(kTalkTopLeft, 0, 10277, 1, 38),
    Say(kTalkBottomRight, 1, 10278, 1, 38),
    Unless(Bit(2), 9),
    Say(kTalkTopLeft, 0, 10279, 1, 38),
    Say(kTalkBottomRight, 2, 10280, 1, 38),
    Say(kTalkTopLeft, 0, 10281, 1, 38),
    Say(kTalkBottomRight, 2, 10282, 1, 38),
    Unless(Bit(3) | Bit(5) | Bit(6) | Bit(7), 4),
    Say(kTalkTopLeft, 0, 10283, 1, 38),
    Say(kTalkBottomRight, 2, 10284, 1, 38),
    Say(kTalkTopLeft, 0, 10285, 2, 38),
    Say(kTalkBottomRight, 3, 10287, 1, 38),
    Say(kTalkTopLeft, 0, 10288, 1, 38),
    Unless(Bit(4), 3),
    Say(kTalkBottomRight, 4, 10289, 1, 38),
    Say(kTalkTopLeft, 0, 10290, 1, 38),
    Say(kTalkBottomRight, 4, 10291, 1, 38),
};
// Word 2, who leads the envoy's unit, speaks with the host. Word 1 stands on the stage as the
// third figure and has no line.
constexpr TalkStep kScene90[] = {
    Say(kTalkBottomRight, 2, 10410, 1, 38),
    Say(kTalkTopLeft, 0, 10411, 1, 38),
    Say(kTalkBottomRight, 2, 10412, 1, 38),
    Say(kTalkTopLeft, 0, 10413, 1, 38),
    Say(kTalkBottomRight, 2, 10414, 2, 38),
    Say(kTalkTopLeft, 0, 10416, 2, 38),
    Say(kTalkBottomRight, 2, 10418, 1, 38),
    Say(kTalkNarration, R::kNobody, 10419, 1, 30),
};
// Only the host and the two named guests speak; the generals added from the ranking just fill the
// court. The last step speaks three messages, 10547 to 10549.
constexpr TalkStep kScene97[] = {
    Say(kTalkBottomRight, 2, 10543, 1, 38),
    Say(kTalkTopLeft, 0, 10544, 1, 38),
    Say(kTalkBottomRight, 1, 10545, 1, 38),
    Say(kTalkTopLeft, 0, 10546, 1, 38),
    Say(kTalkBottomRight, 2, 10547, 3, 38),
};

// Ties scene numbers to scripts. The step count is taken from each array, so a longer script needs
// no change here. A new scene needs an entry here and, if it uses figures or derived roles, a case
// in SetUpRoles.
constexpr TalkScript kScripts[] = {
    {2, kScene2, static_cast<u32>(std::size(kScene2))},
    {9, kScene9, static_cast<u32>(std::size(kScene9))},
    {10, kScene10, static_cast<u32>(std::size(kScene10))},
    {11, kScene11, static_cast<u32>(std::size(kScene11))},
    {24, kScene24, static_cast<u32>(std::size(kScene24))},
    {25, kScene25, static_cast<u32>(std::size(kScene25))},
    {26, kScene26, static_cast<u32>(std::size(kScene26))},
    {27, kScene27, static_cast<u32>(std::size(kScene27))},
    {28, kScene28, static_cast<u32>(std::size(kScene28))},
    {29, kScene29, static_cast<u32>(std::size(kScene29))},
    {30, kScene30, static_cast<u32>(std::size(kScene30))},
    {32, kScene32, static_cast<u32>(std::size(kScene32))},
    {33, kScene33, static_cast<u32>(std::size(kScene33))},
    {38, kScene38, static_cast<u32>(std::size(kScene38))},
    {39, kScene39, static_cast<u32>(std::size(kScene39))},
    {40, kScene40, static_cast<u32>(std::size(kScene40))},
    {44, kScene44, static_cast<u32>(std::size(kScene44))},
    {48, kScene48, static_cast<u32>(std::size(kScene48))},
    {67, kScene67, static_cast<u32>(std::size(kScene67))},
    {68, kScene68, static_cast<u32>(std::size(kScene68))},
    {69, kScene69, static_cast<u32>(std::size(kScene69))},
    {71, kScene71, static_cast<u32>(std::size(kScene71))},
    {73, kScene73, static_cast<u32>(std::size(kScene73))},
    {76, kScene76, static_cast<u32>(std::size(kScene76))},
    {77, kScene77, static_cast<u32>(std::size(kScene77))},
    {82, kScene82, static_cast<u32>(std::size(kScene82))},
    {83, kScene83, static_cast<u32>(std::size(kScene83))},
    {90, kScene90, static_cast<u32>(std::size(kScene90))},
    {97, kScene97, static_cast<u32>(std::size(kScene97))},
};

}  // namespace

// Looks through the table from the start, so the order of entries does not matter as long as each
// number appears once. The pointer refers to constant data and stays valid.
const TalkScript* FindTalkScript(u32 scene) {
  for (const TalkScript& s : kScripts)
    if (s.scene == scene) return &s;
  // Scene 3, for example, has no entry: its length is then reported as 0 and RunScript returns at
  // once.
  return nullptr;
}
