// Stand-in until the talk scenes exist.
#include "events/scenes/TalkScene.h"

namespace {

void ShowsNothing(u32, const TalkSceneCast&) {}

}  // namespace

CTalkSceneStandIns g_TalkSceneStandIns = {ShowsNothing};

void ResetTalkSceneStandIns() { g_TalkSceneStandIns = {ShowsNothing}; }

void CEventTalkScene::Run(const TalkSceneCast* cast) {
  m_cast = cast;
  static const TalkSceneCast kNobody;
  g_TalkSceneStandIns.m_run(m_scene, cast ? *cast : kNobody);
}

// Until the scenes' music table exists every scene keeps the music that plays.
int TalkSceneMusic(u32) { return -1; }
