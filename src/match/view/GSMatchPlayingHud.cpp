// The head-up display of the match game state, drawn in 2D over the scene in the order of
// CGSMatchPlaying::RenderInterface: the match information, the radar, the power gauge, the
// speed control or the player panel, the comment banner, the replay interface, the event card,
// the substitution panel, the throw-in tip and the pass-target arrow.
// Interim: each element comes with the head-up display; until then they draw nothing.
#include "match/view/GSMatchPlaying.h"

void CGSMatchPlaying::RenderMatchInfo() {}

void CGSMatchPlaying::RenderRadar() {}

void CGSMatchPlaying::RenderPowerGauge() {}

void CGSMatchPlaying::RenderSpeedControl() {}

void CGSMatchPlaying::RenderPlayerPanel() {}

void CGSMatchPlaying::RenderCommentBanner() {}

void CGSMatchPlaying::RenderReplayInterface() {}

void CGSMatchPlaying::RenderEventCard() {}

void CGSMatchPlaying::RenderSubstitutionPanel() {}

void CGSMatchPlaying::RenderTips() {}

void CGSMatchPlaying::RenderPassArrow() {}

void CGSMatchPlaying::UpdateRadar(CPlayer*) {}
