/*
 * Decides which sounds of the game reach the mixer, and when. Effects, commentary and crowd sounds
 * all pass through PlaySFX, which filters them by pause, fast-forward and game mode and, on a
 * multiplayer host, also notes them for the client. PlayStream lets one commentary call speak at a
 * time by priority. Update must run once a frame: it ages the commentary call, updates the mixer
 * and drives UpdateBGSFX, which picks chants and moves the crowd noise between its busy and quiet
 * loops. Most paths also work without a mixer, game or match.
 */
#include "engine/SoundManager.h"

#include "engine/SoundTable.h"
#include "engine/XorShift.h"

// Frame countdown that stands in for the mixer while the effects volume is 0, when no crowd noise
// is really played. These are globals, so all managers share one countdown.
int16_t g_iNoiseCount;
int16_t g_iNoiseLoop;
// Lengths in frames at 30 per second, for noises 134, 135, 150 and 151 in that order.
const int uiLength[4] = {116, 70, 119, 101};

namespace {

// Crowd numbers with a role of their own.
constexpr int kBusyToQuiet = 134;
constexpr int kBusyLoop = 135;
constexpr int kQuietToBusy = 150;
constexpr int kQuietLoop = 151;
constexpr int kHorns = 148;

// Background chants and how often each repeats.
const int bgSfxTable[5] = {138, 139, 140, 142, 148};
const int bgSfxLoop[5] = {2, 2, 2, 2, 1};

// The commentary stream goes idle this many frames after it started, and a new phrase may
// replace an older one after kStreamReplaceAge frames.
constexpr int kStreamIdleAge = 151;
constexpr int kStreamReplaceAge = 30;
constexpr int kChantWait = 160;

unsigned Clamp99(unsigned v)
{
    return v > 99 ? 99 : v;
}

bool IsCrowdNoise(int n)
{
    return n == kBusyToQuiet || n == kBusyLoop || n == kQuietToBusy || n == kQuietLoop;
}

bool IsNameCall(int n)
{
    return n >= kSndNameFirst && n <= kSndNameLast;
}

// Match states the crowd follows.
constexpr int kStateOpenPlay = 1;
constexpr int kStateHalfEnd = 13;
constexpr int kStateResult = 14;
constexpr int kStateWalkOn = 15;

} // namespace

bool IsNeedFade(int number)
{
    return number >= kSndCrowdFirst && number <= kSndCrowdLast && !IsCrowdNoise(number);
}

void SetPlayingNoise(int number, int loop, int fps)
{
    int i = 0;
    if (number == kQuietToBusy)
        i = 2;
    else if (number == kQuietLoop)
        i = 3;
    else if (number == kBusyLoop)
        i = 1;
    // Scaled to the frame rate: noise 134 at 60 frames per second gives 116 * 60 / 30 = 232
    // frames.
    g_iNoiseCount = int16_t(uiLength[i] * fps / 30);
    g_iNoiseLoop = int16_t(loop);
}

void UpdateNoise()
{
    if (g_iNoiseCount <= 0)
        return;
    if (--g_iNoiseCount > 0)
        return;
    // A negative loop count means endless: the countdown is refilled at once, so IsPlayingNoise
    // stays true for a looping noise. With a count of 0 the noise has ended.
    if (g_iNoiseLoop > 0)
        --g_iNoiseLoop;
    else if (g_iNoiseLoop < 0)
        g_iNoiseCount = 100;
}

bool IsPlayingNoise(int)
{
    return g_iNoiseCount > 0;
}

// In the number fields -1 means none, and a stream age of -1 means the commentary is idle. The
// random state must not be 0, because xorshift never leaves zero; the fixed seed gives the same
// sequence of draws in each run.
CSoundManager::CSoundManager()
    : m_iCurMusic(-1)
    , m_iCurBankSound(-1)
    , m_iCurStream(-1)
    , m_iStreamAge(-1)
    , m_iBgSfx(-1)
    , m_iTeamSfx(-1)
    , m_iTeamSfxLoop(2)
    , m_iNoiseNow(kBusyLoop)
    , m_iNoiseWanted(kBusyLoop)
    , m_iLastChant(-1)
    , m_uRandom(0x2545F491u)
{
}

CSoundManager::~CSoundManager()
{
    delete m_pSound;
}

void CSoundManager::Initialize()
{
    // The mixer is made once and then kept; this object owns it and deletes it in the destructor.
    if (!m_pSound && m_makeMixer)
        m_pSound = m_makeMixer();
    if (!m_pSound)
        return;
    m_pSound->SndInit();
    m_pSound->SetMusicVolume(m_iMusicVolume);
    m_pSound->SetSfxVolume(m_iSfxVolume);
    m_pSound->SetVoiceVolume(m_iVoiceVolume);
}

// Spreads loading over five calls: the first makes the mixer, the next four load music 0 to 3.
// Only the fifth returns 1, and further calls return 0 again, so the caller must catch that single
// 1. The steps advance without a mixer too.
int CSoundManager::SoundInitializeByStep()
{
    if (m_iLoadStep == 0) {
        if (!m_pSound && m_makeMixer)
            m_pSound = m_makeMixer();
        m_iLoadStep = 1;
        return 0;
    }
    if (m_iLoadStep > 4)
        return 0;
    const int music = m_iLoadStep - 1;
    if (m_pSound)
        m_pSound->SndLoad(music);
    ++m_iLoadStep;
    if (music < 3)
        return 0;
    if (m_pSound) {
        m_pSound->SetMusicVolume(m_iMusicVolume);
        m_pSound->SetSfxVolume(m_iSfxVolume);
        m_pSound->SetVoiceVolume(m_iVoiceVolume);
    }
    return 1;
}

void CSoundManager::SetMusicVolume(unsigned volume, int)
{
    m_iMusicVolume = int(Clamp99(volume));
    if (m_pSound)
        m_pSound->SetMusicVolume(m_iMusicVolume);
}

void CSoundManager::SetSfxVolume(unsigned volume)
{
    m_iSfxVolume = int(Clamp99(volume));
    if (m_pSound)
        m_pSound->SetSfxVolume(m_iSfxVolume);
}

void CSoundManager::SetVoiceVolume(unsigned volume)
{
    m_iVoiceVolume = int(Clamp99(volume));
    if (m_pSound)
        m_pSound->SetVoiceVolume(m_iVoiceVolume);
}

void CSoundManager::SetVolume(unsigned volume)
{
    if (m_bPaused)
        return;
    m_iMusicVolume = m_iSfxVolume = m_iVoiceVolume = int(Clamp99(volume));
}

void CSoundManager::Pause(int)
{
    if (m_bPaused)
        return;
    m_bPaused = 1;
    if (m_pSound)
        m_pSound->Pause();
}

void CSoundManager::Resume(int)
{
    if (m_pSound)
        m_pSound->Resume();
    m_bPaused = 0;
}

void CSoundManager::PlayMusic(unsigned number, bool loop)
{
    // With the music volume at 0 the request is dropped and the current track number stays as it
    // was. While paused, the number is noted but nothing is started.
    if (number > 3 || m_iMusicVolume == 0)
        return;
    m_iCurMusic = int(number);
    if (!m_bPaused && m_pSound)
        m_pSound->SndPlay(int(number), 0, loop ? 1 : 0);
}

void CSoundManager::StopBGM()
{
    m_iCurMusic = -1;
    if (m_pSound)
        m_pSound->SndStop(0);
}

void CSoundManager::Stop()
{
    StopBGM();
    if (m_pSound)
        m_pSound->SndStop(1);
}

// Picks the volume group whose zero level silences a sound in PlaySFX. Numbers outside the match,
// crowd and menu ranges count as voice.
int CSoundManager::VolumeOf(int number) const
{
    const bool effect = (number >= kSndMatchFirst && number < kSndPhraseFirst) ||
                        (number >= kSndCrowdFirst && number <= kSndCrowdLast) ||
                        (number >= kSndMenuFirst && number <= kSndMenuLast);
    return effect ? m_iSfxVolume : m_iVoiceVolume;
}

// What the manager reads of the rest of the game; each answers "no" when that part is absent.

bool CSoundManager::IsMatchStateCurrent() const { return m_pGame && m_pGame->IsMatchStateCurrent(); }

bool CSoundManager::IsStateRunning() const { return m_pGame && m_pGame->IsStateRunning(); }

// The match is the current state but is not running. Bank sounds are not started then.
bool CSoundManager::IsMatchStateHeld() const { return IsMatchStateCurrent() && !IsStateRunning(); }

int CSoundManager::GameMode() const { return m_pGame ? m_pGame->GetGameMode() : 0; }

bool CSoundManager::IsMultiplayerHost() const { return m_pGame && m_pGame->IsMultiplayer() && m_pGame->IsMultiplayerHost(); }

// True without a game as well; only a multiplayer client gets false. UpdateBGSFX uses it to leave
// the choice of chants to the host.
bool CSoundManager::IsSingleOrHost() const { return !m_pGame || !m_pGame->IsMultiplayer() || m_pGame->IsMultiplayerHost(); }

int CSoundManager::MatchState() const { return m_pMatch ? m_pMatch->GetSoundMatchState() : 0; }

bool CSoundManager::IsFastForwarded() const { return m_pGame && m_pGame->IsFastForwarded(); }

void CSoundManager::PlaySFX(unsigned number, int loops, int)
{
    // During a fast-forward only the numbers 129 to 151 pass, so the crowd goes on while calls and
    // effects are dropped.
    if (IsFastForwarded() && IsStateRunning() && !(number >= 129 && number <= 151))
        return;
    // The unsigned type makes a negative number huge, so it is refused here too.
    if (m_bPaused || number > unsigned(kSndMenuLast))
        return;
    if (GameMode() != 0 && IsMatchStateCurrent() && IsStateRunning()) {
        // Training and other special modes keep only the match effects, the calls of the
        // restarts and the menu sounds.
        const int n = int(number);
        const bool allowed = n <= 13 || n == 21 || (n >= 32 && n <= 35) || n == 37 || n == 38 || n == 45 ||
                             n == 46 || n == 74 || n == 75 || n == 109 || n == 110 ||
                             (n >= kSndMenuFirst && n <= kSndMenuLast);
        if (!allowed)
            return;
    }
    // Noted before the volume test, so a host with its effects muted still passes the sound on to
    // the client. The 1 is added because 0 marks an empty slot.
    if (number <= unsigned(kSndCrowdLast) && IsMultiplayerHost())
        UpdateCurrnetSound(int(number) + 1, loops);
    if (VolumeOf(int(number)) != 0 && m_pSound)
        m_pSound->SndPlay(int(number), 1, loops);
}

void CSoundManager::StopSFX(int number)
{
    if (m_pSound)
        m_pSound->SndStopEffect(number, false);
}

void CSoundManager::StopStream(int)
{
    if (m_iCurStream != -1)
        StopSFX(m_iCurStream);
    m_iCurStream = -1;
    m_iStreamAge = -1;
}

void CSoundManager::PlayStream(int number, int loop)
{
    if (IsFastForwarded() || number < 0 || number > kSndMenuLast)
        return;
    // A phrase older than 30 frames gives up its hold to a different number, but not to a repeat
    // of itself. If phrase A started 20 frames ago, an ordinary phrase B is dropped; at 31 frames
    // B replaces it.
    if (number != m_iCurStream && m_iStreamAge > kStreamReplaceAge)
        m_iStreamAge = -1;
    // Either sign is enough: the mixer still plays the call, or its age is still running. The age
    // keeps the hold even when the mixer reports nothing playing.
    const bool busy = (m_pSound && m_iCurStream != -1 && m_pSound->IsPlaying(m_iCurStream)) || m_iStreamAge != -1;
    if (busy) {
        if (number == m_iCurStream)
            return;
        if (IsNameCall(m_iCurStream)) {
            // A name is never cut short by another name.
            if (IsNameCall(number))
                return;
            StopStream(0);
        } else if (number >= 39 && number <= 44) {
            // The goal calls cut in, except over the two that are already a goal call's end.
            if (m_iCurStream != 39 && m_iCurStream != 44)
                StopStream(0);
        } else if (IsNameCall(number)) {
            return;
        }
    }
    // Calls that always take over: the end, great saves, half time, the kick-off, substitutions
    // and the quick-reaction call.
    if ((number >= 32 && number <= 35) || (number >= 58 && number <= 62) || number == 74 || number == 75 ||
        number == 105 || number == 106 || number == 115 || number == 116)
        StopStream(0);
    // StopStream above has cleared both fields for a call that may cut in. What still has an age
    // here is a recent call that the new one may not replace.
    if (m_iStreamAge != -1 && m_iCurStream != -1)
        return;
    // One voice at a time: a call that was let through replaces one still speaking.
    if (m_iCurStream != -1)
        StopSFX(m_iCurStream);
    m_iCurStream = number;
    m_iStreamAge = 0;
    PlaySFX(unsigned(number), loop == 1 ? -1 : 0, 0);
}

void CSoundManager::PlayBankSound(int number)
{
    if (IsMatchStateHeld())
        return;
    if (m_iCurBankSound != -1 && m_pSound && m_pSound->IsPlaying(m_iCurBankSound)) {
        if (number == m_iCurBankSound)
            return;
        // Crowd noises are exempt on both sides: they may overlap another bank sound, and the
        // noise steps in UpdateBGSFX stop a loop themselves when it has to go.
        if (!IsCrowdNoise(m_iCurBankSound) && !IsCrowdNoise(number))
            StopSFX(m_iCurBankSound);
    }
    const bool loop = number == kBusyLoop || number == kQuietLoop;
    // With effects muted PlaySFX starts nothing, so the countdown is set instead and the noise
    // steps still advance. It is set for m_iNoiseNow, not for number, so callers must update
    // m_iNoiseNow first, as UpdateBGSFX does.
    if (IsCrowdNoise(number) && m_iSfxVolume == 0)
        SetPlayingNoise(m_iNoiseNow, loop ? -1 : 0, m_pGame ? m_pGame->GetFpsModify() : kSoundNominalFps);
    m_iCurBankSound = number;
    if (loop)
        m_bBankActive = 1;
    PlaySFX(unsigned(number), loop ? -1 : 0, 0);
}

void CSoundManager::StartBankBGM()
{
    m_bChantsEnabled = 1;
    m_bBankActive = 1;
    DecideChants();
    if (m_iNoiseNow == kBusyLoop && m_pSound && m_pSound->IsPlaying(kBusyLoop))
        StopSFX(kBusyLoop);
    // The crowd starts with the rise (150) and heads for the busy loop (135). With m_bTransition
    // cleared below, the first end of the rise only sets that flag and plays it again; its second
    // end moves on to 135.
    m_iNoiseNow = kQuietToBusy;
    m_iNoiseWanted = kBusyLoop;
    ResumeBankBGM();
    m_iChantTimer = 0;
    m_iLastChant = -1;
    m_bTransition = 0;
    m_bBankStopped = 0;
}

void CSoundManager::ResumeBankBGM()
{
    if (IsMatchStateHeld())
        return;
    m_bBankStopped = 0;
    PlayBankSound(m_iNoiseNow);
}

// Only freezes the crowd logic: UpdateBGSFX starts no more chants or noises. A noise already in
// the mixer is not stopped here.
void CSoundManager::StopBankSound(int)
{
    m_bBankActive = 0;
    m_bBankStopped = 1;
}

void CSoundManager::SetBeginBGSFX()
{
    // With the timer at the limit, the next counted update makes it 161 and a chant is picked at
    // once, without the usual wait.
    m_iChantTimer = kChantWait;
}

void CSoundManager::SetBusyNoiseFlag(bool busy)
{
    // While a passage (134 or 150) is on its way to a loop, requests are ignored, so the crowd
    // finishes one change before it takes the next.
    if (m_iNoiseNow != kBusyLoop && m_iNoiseNow != kQuietLoop && m_iNoiseNow != m_iNoiseWanted)
        return;
    if (busy) {
        if (m_iNoiseWanted != kBusyLoop)
            m_bTransition = 0;
        m_iNoiseWanted = kBusyLoop;
    } else {
        if (m_iNoiseWanted == kQuietLoop)
            m_bTransition = 0;
        m_iNoiseWanted = kQuietLoop;
    }
}

void CSoundManager::DecideChants()
{
    const int mode = GameMode();
    // These modes keep the chants chosen earlier.
    if (mode == 5 || mode == 7 || mode == 8)
        return;
    const int v = m_pMatch ? m_pMatch->GetHomeTeamNumber() : 0;
    const ISoundMatch::HomeNation nation = m_pMatch ? m_pMatch->GetHomeClubNation() : ISoundMatch::NATION_OTHER;
    // The first match wins, so the order of the tests matters: team number 11 with the English
    // nation gets 144, not 145. Without a match the number is 0 and the nation is other, which
    // gives 137.
    if (v == 3 || nation == ISoundMatch::NATION_ENGLISH)
        m_iTeamSfx = 144;
    else if (v == 11 || nation == ISoundMatch::NATION_FRENCH)
        m_iTeamSfx = 145;
    else if (v == 1 || nation == ISoundMatch::NATION_GERMAN)
        m_iTeamSfx = 146;
    else if (v == 2 || v == 7)
        m_iTeamSfx = 149;
    else if (v == 10)
        m_iTeamSfx = 136;
    else if (v == 16)
        m_iTeamSfx = 147;
    else if (v == 46)
        m_iTeamSfx = 153;
    else if (nation == ISoundMatch::NATION_BRAZILIAN || v == 47)
        m_iTeamSfx = 133;
    else
        m_iTeamSfx = 137;
    m_iTeamSfxLoop = 2;

    // The chant from the stands follows the ball: the middle third sings, the ends vary.
    int index;
    int renderX = 0;
    const bool ball = m_pMatch && m_pMatch->GetBallRenderX(renderX);
    if (ball && renderX >= -2816 && renderX <= 2816)
        index = 0;
    else
        index = Random(39) / 10 + 1;
    m_iBgSfx = bgSfxTable[index];
    m_iBgSfxLoop = bgSfxLoop[index];
}

int CSoundManager::Random(int n)
{
    // A generator of the sound manager's own (xorshift): chants never consume the match's draws.
    return XorShift32UpTo(m_uRandom, n);
}

bool CSoundManager::HasNoiseEnded() const
{
    // With effects muted the mixer cannot tell, so the countdown answers. Without a mixer a noise
    // counts as ended right away.
    if (m_iSfxVolume == 0)
        return !IsPlayingNoise(m_iNoiseNow);
    return !m_pSound || !m_pSound->IsPlaying(m_iNoiseNow);
}

void CSoundManager::UpdateBGSFX()
{
    if (IsSingleOrHost()) {
        const int matchState = MatchState();
        // This leaves the whole function, so on a single or host game the crowd noise steps below
        // also wait.
        if (m_bBankStopped || !IsMatchStateCurrent() || !IsStateRunning() ||
            (m_pGame && m_pGame->IsCallerDrivenReplay()) || matchState == kStateHalfEnd || matchState == kStateResult)
            return;
        if (m_bChantsEnabled && matchState != kStateWalkOn) {
            const bool chantPlaying = m_iLastChant != -1 && m_pSound && m_pSound->IsPlaying(m_iLastChant);
            // The timer stands still while the last chant is heard, so the pause of 160 updates is
            // counted from the end of a chant, not from its start.
            if (!chantPlaying)
                ++m_iChantTimer;
            if (m_iChantTimer > kChantWait && GameMode() == 0) {
                DecideChants();
                const int r = Random(100);
                int chant;
                // Draws up to 79 favour the home team's chant, the rest the background chant, and
                // the other one is taken when the favourite was also the last. With team chant
                // 144, background 138 and last chant 144, either kind of draw gives 138. The horns
                // are the exception and may follow themselves.
                if (r <= 79) {
                    if (m_iBgSfx == kHorns)
                        chant = kHorns;
                    else if (m_iTeamSfx != -1 && m_iTeamSfx != m_iLastChant)
                        chant = m_iTeamSfx;
                    else
                        chant = m_iBgSfx != m_iLastChant ? m_iBgSfx : m_iTeamSfx;
                } else {
                    chant = m_iBgSfx != m_iLastChant ? m_iBgSfx : m_iTeamSfx;
                }
                if (chant >= 0)
                    PlaySFX(unsigned(chant), chant == m_iTeamSfx ? m_iTeamSfxLoop : m_iBgSfxLoop, 0);
                m_iLastChant = chant;
                m_iChantTimer = 0;
            }
        }
    }

    if (!m_bBankActive)
        return;
    // Must run before HasNoiseEnded is asked, since the countdown is all it has to go by while
    // effects are muted.
    if (m_iSfxVolume == 0)
        UpdateNoise();
    if (m_iNoiseNow == m_iNoiseWanted) {
        if (HasNoiseEnded()) {
            m_bTransition = 1;
            ResumeBankBGM();
        }
    } else if (HasNoiseEnded()) {
        // A passage that ends with the flag clear is played once more. A loop that has stopped is
        // also started again, so the branches below can lead it out through its passage.
        if (!m_bTransition) {
            if ((m_iNoiseNow == kBusyToQuiet && m_iNoiseWanted == kQuietLoop) ||
                (m_iNoiseNow == kQuietToBusy && m_iNoiseWanted == kBusyLoop))
                m_bTransition = 1;
        } else {
            m_iNoiseNow = m_iNoiseWanted;
        }
        // A loop does not end by itself, so a change of mood cuts it and plays the passage
        // between. From 135 to 151: stop 135, play 134 with the flag set, and when 134 ends the
        // branch above starts 151.
        PlayBankSound(m_iNoiseNow);
    } else if (m_iNoiseNow == kBusyLoop && (m_iNoiseWanted == kQuietLoop || m_iNoiseWanted == kBusyToQuiet)) {
        StopSFX(kBusyLoop);
        m_iNoiseNow = kBusyToQuiet;
        m_iNoiseWanted = kQuietLoop;
        m_bTransition = 1;
        PlayBankSound(kBusyToQuiet);
    } else if (m_iNoiseNow == kQuietLoop && (m_iNoiseWanted == kBusyLoop || m_iNoiseWanted == kQuietToBusy)) {
        StopSFX(kQuietLoop);
        m_iNoiseNow = kQuietToBusy;
        m_iNoiseWanted = kBusyLoop;
        m_bTransition = 1;
        // While a passage is still playing, the wanted noise is held to the loop it leads into.
        PlayBankSound(kQuietToBusy);
    } else if (m_iNoiseNow == kBusyToQuiet) {
        m_iNoiseWanted = kQuietLoop;
    } else if (m_iNoiseNow == kQuietToBusy) {
        m_iNoiseWanted = kBusyLoop;
    }
}

void CSoundManager::Update(int)
{
    // Frees the commentary once a call's age passes 151 updates, even if no other call came.
    if (m_iStreamAge != -1 && ++m_iStreamAge > kStreamIdleAge)
        m_iStreamAge = -1;
    if (m_pSound)
        m_pSound->SndUpdate();
    UpdateBGSFX();
}

// Holds up to two sounds between two reads by GetCurrnetSound; a third is dropped, as is any sound
// outside open play. A loop count of -1 becomes 255 in its byte.
void CSoundManager::UpdateCurrnetSound(int numberPlusOne, int loops)
{
    if (!m_pMatch || m_pMatch->GetSoundMatchState() != kStateOpenPlay)
        return;
    int slot = m_ClientSound[0] == 0 ? 0 : (m_ClientSound[1] == 0 ? 1 : -1);
    if (slot < 0)
        return;
    m_ClientSound[slot] = uint8_t(numberPlusOne);
    m_ClientLoop[slot] = uint8_t(loops);
}

uint32_t CSoundManager::GetCurrnetSound()
{
    // Sound bytes are in the low half, loop bytes in the high half. Sound 135 on an endless loop,
    // alone in slot 0 with the other loop byte 0, gives 0x00FF0088: 136 is 0x88.
    const uint32_t packed = uint32_t(m_ClientSound[0]) | uint32_t(m_ClientSound[1]) << 8 |
                            uint32_t(m_ClientLoop[0]) << 16 | uint32_t(m_ClientLoop[1]) << 24;
    // Reading empties the slots, so each result has to be passed on. Old loop bytes may remain,
    // but PlaySoundForClient skips an entry whose sound byte is 0.
    m_ClientSound[0] = m_ClientSound[1] = 0;
    return packed;
}

void CSoundManager::PlaySoundForClient(uint32_t packed)
{
    for (int i = 0; i < 2; ++i) {
        const int b = int((packed >> (8 * i)) & 0xFF);
        if (b == 0)
            continue;
        const int sound = b - 1;
        const int repeat = int((packed >> (16 + 8 * i)) & 0xFF);
        const int loops = repeat == 255 ? -1 : repeat;
        if (IsCrowdNoise(sound)) {
            if (m_pSound && m_pSound->IsPlaying(sound))
                return;
            // The old noise is stopped and m_iNoiseNow updated, so that the client's own
            // UpdateBGSFX goes on from the host's noise.
            StopSFX(m_iNoiseNow);
            m_iNoiseNow = sound;
        }
        // Phrases go through PlayStream, so the one-voice and priority rules hold on the client
        // too.
        if (sound < kSndPhraseFirst || sound > kSndPhraseLast)
            PlaySFX(unsigned(sound), loops, IsNeedFade(sound) ? 90 : 0);
        else
            PlayStream(sound, 0);
    }
}
