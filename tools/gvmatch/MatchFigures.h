#pragma once
// The figures by which a match is judged as football, read off a finished recording: which keeper
// started, who took free kicks and throw-ins and from where, what followed each corner and each
// cross, headers and volleys at goal, the largest step a player made in one tick of open play,
// and the kick-offs. gvmatch adds them to its JSON line with --figures; tools/gvmatch/figures.py
// plays many matches and adds them up.

#include <string>

class CMatchRecording;

// What came first after a corner kick or a cross, and what the attack made of it.
struct MatchDeliveryFigures {
    int count = 0;
    // The first touch: a header or volley at goal by the attackers, another shot, another touch
    // by the attackers, the defending keeper, another defender; or play stopped first.
    int headerShot = 0;
    int volleyShot = 0;
    int otherShot = 0;
    int attackTouch = 0;
    int keeper = 0;
    int defence = 0;
    int out = 0;
    // Headers and volleys at goal by the attackers before the defence had the ball or play
    // stopped, and goals within ten seconds of the delivery.
    int headVolleyAttempts = 0;
    int goals = 0;
};

struct MatchFigures {
    // Per side: the squad slot of the starting keeper and of the first keeper who could play.
    int keeperStarted[2] = {-1, -1};
    int keeperFirstChoice[2] = {-1, -1};
    // Free kicks and throw-ins whose taker was the keeper, and those of them beyond his own third.
    int keeperTakers = 0;
    int keeperTakersOutsideThird = 0;
    MatchDeliveryFigures corners{};
    MatchDeliveryFigures crosses{};
    // Shots headed and volleyed, of all shots, and how many of them went in.
    int headerShots = 0;
    int volleyShots = 0;
    int headVolleyGoals = 0;
    // The largest move of a player in one tick of open play (both ticks in open play), along the
    // ground and across his facing, in logic units; and how many moves went beyond 0.6 m (1536).
    int maxStep = 0;
    int maxSideStep = 0;
    int stepsOver = 0;
    int sideStepsOver = 0;
    // A keeper getting up from a dive is moved on to where the dive left his body: those moves
    // are counted apart, with the largest.
    int keeperGetUps = 0;
    int maxGetUpStep = 0;
    // Kick-offs recorded, and the kick-offs the match had to have (one a period, one a goal).
    int kickOffs = 0;
    int kickOffsDue = 0;
};

MatchFigures ComputeMatchFigures(const CMatchRecording& recording);
// `"figures":{...}` for the JSON line.
std::string MatchFiguresJson(const MatchFigures& figures);
