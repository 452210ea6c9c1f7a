// The talk scenes' scripts as data: one step a line or a cue, read by CEventTalkScene.
#pragma once
#include "world/Values.h"

struct TalkStep {
  enum Op : u8 {
    kSay = 0,      // messages message.. message+count-1 by the speaker in the panel
    kCue,          // a cue with its value
    kUnless,       // skip `value` steps unless every cast word of the mask is present
    kUnlessNone,   // skip `value` steps unless every cast word of the mask is missing
    kStop,         // the script ends here
    kRecruit,      // scene 38's offer; refused skips `value` steps
    kUnlessOther,  // skip `value` steps unless scene 30 found another great nation
    kUnlessRole,   // skip `value` steps unless the speaker's role is present
    kJump,         // skip `value` steps
  };
  u8 op;
  u8 panel;      // a say's panel, a cue's kind
  u8 speaker;    // a role
  u8 count;      // consecutive messages
  u16 message;
  u16 value;     // a cue's value or a skip (a condition's mask stands in message)
  u8 columns;
  u8 person1;    // roles of the message's slots
  u8 person2;
  u8 nation1;
  u8 city1;
};

struct TalkScript {
  u8 scene;
  const TalkStep* steps;
  u32 count;
};
// The scripts by scene number; null for a number without one.
const TalkScript* FindTalkScript(u32 scene);
