/*
 * Lookup tables that turn a behaviour number into the animation it plays, and that animation's
 * number into its name. The first table is indexed by behaviour and gives an action number, which
 * in turn indexes the second. Behaviours 11 and 12 both play action 10, STEPSIDE_LEFT, the first
 * of them mirrored, so one left-sided animation serves both sides. Behaviour 32 differs from 33
 * only in starting action 24 at its key frame. Behaviour 186 has action -1, which must be tested
 * before it is used as an index. Several behaviours share a row's values (71 and 74), so an action
 * does not identify its behaviour.
 */
#include "Behaviours.h"

namespace anim {

// Behaviour b: {action, mirrored, starts at its start key frame}.
const BehaviourPlay kBehaviourPlay[kBehaviourCount] = {
    {0, false, false}, {1, false, false}, {2, false, false}, {3, false, false}, {2, false, false},  // 0..4
    {3, false, false}, {4, false, false}, {5, true, false}, {5, false, false}, {6, false, false},  // 5..9
    {6, true, false}, {10, true, false}, {10, false, false}, {11, false, false}, {12, false, false},  // 10..14
    {13, false, false}, {14, false, false}, {15, false, false}, {16, false, false}, {16, true, false},  // 15..19
    {17, false, false}, {17, true, false}, {18, false, false}, {18, true, false}, {19, false, false},  // 20..24
    {19, true, false}, {20, false, false}, {20, true, false}, {21, false, false}, {22, false, false},  // 25..29
    {23, false, false}, {26, false, false}, {24, false, true}, {24, false, false}, {25, false, false},  // 30..34
    {26, false, false}, {27, false, false}, {28, false, false}, {29, false, false}, {28, false, false},  // 35..39
    {29, false, false}, {30, false, false}, {30, true, false}, {31, false, false}, {33, false, false},  // 40..44
    {33, true, false}, {31, true, false}, {32, false, false}, {34, false, false}, {35, false, false},  // 45..49
    {35, true, false}, {36, false, false}, {37, false, false}, {38, true, false}, {38, false, false},  // 50..54
    {39, false, false}, {39, true, false}, {40, false, false}, {40, true, false}, {41, true, false},  // 55..59
    {41, false, false}, {42, false, false}, {42, true, false}, {43, false, false}, {43, true, false},  // 60..64
    {44, true, false}, {44, false, false}, {45, false, false}, {45, true, false}, {46, false, false},  // 65..69
    {46, true, false}, {47, false, false}, {48, false, false}, {49, false, false}, {47, false, false},  // 70..74
    {48, false, false}, {49, false, false}, {50, false, false}, {51, false, false}, {51, true, false},  // 75..79
    {52, false, false}, {52, true, false}, {53, false, false}, {53, true, false}, {54, false, false},  // 80..84
    {54, true, false}, {55, false, false}, {55, true, false}, {56, false, false}, {57, false, false},  // 85..89
    {57, true, false}, {58, false, false}, {58, true, false}, {59, false, false}, {60, true, false},  // 90..94
    {60, false, false}, {61, false, false}, {62, false, false}, {62, true, false}, {63, false, false},  // 95..99
    {64, false, false}, {65, false, false}, {66, false, false}, {66, false, false}, {67, false, false},  // 100..104
    {67, true, false}, {68, false, false}, {68, true, false}, {69, false, false}, {69, true, false},  // 105..109
    {70, false, false}, {70, true, false}, {71, false, false}, {71, true, false}, {72, false, false},  // 110..114
    {72, true, false}, {73, false, false}, {73, true, false}, {74, false, false}, {74, true, false},  // 115..119
    {75, false, false}, {75, true, false}, {76, false, false}, {76, true, false}, {77, false, false},  // 120..124
    {78, false, false}, {79, true, false}, {79, false, false}, {53, false, false}, {90, false, false},  // 125..129
    {91, false, false}, {91, true, false}, {54, false, false}, {54, true, false}, {80, false, false},  // 130..134
    {81, false, false}, {82, false, false}, {83, false, false}, {84, false, false}, {7, false, false},  // 135..139
    {85, false, false}, {86, false, false}, {86, true, false}, {87, false, false}, {87, true, false},  // 140..144
    {88, false, false}, {89, false, false}, {90, false, false}, {91, false, false}, {91, true, false},  // 145..149
    {92, false, false}, {93, true, false}, {93, false, false}, {94, false, false}, {95, false, false},  // 150..154
    {96, true, false}, {96, false, false}, {97, true, false}, {97, false, false}, {98, true, false},  // 155..159
    {98, false, false}, {99, false, false}, {100, false, false}, {101, false, false}, {102, false, false},  // 160..164
    {103, false, false}, {104, false, false}, {105, true, false}, {105, false, false}, {106, true, false},  // 165..169
    {106, false, false}, {107, true, false}, {107, false, false}, {108, false, false}, {114, false, false},  // 170..174
    {115, false, false}, {109, true, false}, {109, false, false}, {110, true, false}, {110, false, false},  // 175..179
    {111, true, false}, {111, false, false}, {112, true, false}, {112, false, false}, {113, true, false},  // 180..184
    {113, false, false}, {-1, false, false}, {119, false, false}, {119, true, false}, {120, false, false},  // 185..189
    {120, true, false}, {116, false, false}, {118, false, false}, {117, false, false}, {8, false, false},  // 190..194
    {9, false, false}, {121, false, false}, {28, false, true}, {29, false, true}, {29, true, true},  // 195..199
    {28, true, true}, {122, false, false}, {122, true, false}, {123, false, false}, {48, false, true},  // 200..204
    {49, false, true}, {125, true, false}, {125, false, false}, {126, true, false}, {127, false, false},  // 205..209
    {128, true, false}, {128, false, false}, {129, false, false}, {129, true, false}, {56, false, false},  // 210..214
    {56, false, false}, {89, true, false}, {130, false, false}, {131, false, false}, {132, false, false},  // 215..219
    {133, false, false}, {134, false, false}, {135, false, false}, {136, false, false}, {137, false, false},  // 220..224
};

// The position in this list is the action number that kBehaviourPlay refers to: four names a row,
// so STOPBALL, first in the seventh row, is 24. Inserting, removing or reordering a name shifts
// the numbers after it and silently gives behaviours another animation. The array size is fixed by
// kActionCount: one name too many does not compile, but one too few leaves a null pointer at the
// end. Spelling and mixed case, as in GK_SAVE_RIGHT_Jump and GK_Save_RIGHT_Low, are part of the
// names, so a lookup by exact text must use them as they stand here.
const char* const kActionNames[kActionCount] = {
    "WAIT", "WALK", "RUN", "RUN_FAST",
    "Struggle_Cover", "Struggle_Pull_Run", "Struggle_Resist_Run", "Stand_FK",
    "Pose_01", "Pose_02", "STEPSIDE_LEFT", "STEPFORWARD",
    "STEPBACKWARD", "RUNBACKWARD", "SLOWDOWN", "DECSPEED",
    "TURN90_LEFT", "TURN90_LEFT_FAST", "TURN180_LEFT", "TURN180_LEFT_FAST",
    "TURN180_LEFT_RUN", "CONTROL", "CONTROL_LOW", "CONTROL_HIGH",
    "STOPBALL", "FAST_BREAK", "CONTROL_HIGH_RUN", "CONTROL_JUMP_RUN",
    "TURN45_WITHBALL_LEFT", "TURN45_WITHBALL_RIGHT", "TURN45_WITHBALL_HEAD_LEFT", "TURN90_WITHBALL_LLEG2L",
    "TURN90_WITHBALL_LLEG2L_TURN", "TURN90_WITHBALL_LLEG2R", "TURN90_WITHBALL_LLEG2R_TURN", "TURN90_WITHBALL_LEFT_LOW",
    "TURN90_WITHBALL_FAST_LEFT", "TURN90_WITHBALL_FAST_RIGHT", "TURN180_WITHBALL_LOW", "TURN180_WITHBALL",
    "TURN180_WITHBALL_FAST_LONG", "TURN180_WITHBALL_DRIBBLE", "CONTROL90_LEFT", "CONTROL90_LEFT_LOW",
    "CONTROL180", "CONTROL_HIGH90_LEFT", "CONTROL_HIGH180", "DRIBBLE",
    "DRIBBLE_RUN", "DRIBBLE_RUN_FAST", "DRIBBLE_RUN_HEAD", "DRIBBLE_SIDE_LEFT",
    "DRIBBLE_SIDE_LEFT_TO_FRONT", "KICK", "KICK90_LEFT", "KICK180",
    "KICK_FAST", "HEEL_PASS", "KICK_NORMAL_LOW", "HEAD_PASS_FRONT",
    "HEAD_PASS_RIGHT", "HEADER_JUMP_FRONT", "HEADER_JUMP_RIGHT", "HEADER180_JUMP",
    "FAKE_SHOOT_LEFT", "FAKE_SHOOT_RIGHT", "SPECIAL_SHOT", "KICK_STRONG",
    "KICK_STRONG_LOW", "KICK_STRONG_MAX", "KICK_STRONG90_LEFT", "KICK_STRONG180",
    "KICK_STRONG90_LEFT_LOW", "KICK_STRONG180_LOW", "KICK_STRONG180_MID", "SHOOT",
    "SHOOT_MAX", "BIKE", "HEADER_DIVING", "HALF_VOLLY",
    "STUMBLE", "STAGGER", "DODGE_JUMP", "STAGGER_FAST",
    "GET_UP", "CROSSING", "FLIP_FLAP", "MARSILLE_ROULETTE",
    "DRIBBLE_BACK", "TACKLE", "SLIDETACKLE", "SLIDETACKLE_LEFT",
    "GK_GUARD", "GK_Rush_Out", "GK_Kick_Out", "GK_SAVE_Mid_Ground",
    "GK_SAVE_RIGHT_Jump", "GK_Save_RIGHT_Low", "GK_save_RIGHT_side_down", "GK_Stand_With_Ball",
    "GK_RUN_WITH_BALL", "GK_RUN_BACKWARD_WITHBALL", "GK_UP_TO_STAND", "GK_CATCHBALL",
    "GK_save_up", "GK_SAVE_WARD", "GK_THROW_BALL", "GK_THROW_BALL_SHORT",
    "GK_CATCHBALL_MID", "GK_SAVE_BACK_HIGH", "GK_SAVE_DOWN", "GK_SAVE_RIGHT_SIDE_DOWN_LOSE",
    "GK_SAVE_RIGHT_LOW_LOSE", "GK_SAVE_RIGHT_JUMP_LOSE", "Throw_In_Ready", "Throw_In",
    "Referee", "Angry", "Lose_Pose", "DEFENDER_WALL",
    "DEFENDER_WALL_JUMP", "Win_Normal", "DRIBBLE_FROM_SIDE", "TAKE_THE_BALL_IN_FRONT",
    "TURN135_LEFT", "TURN135_RIGHT", "STAGGER_BACK", "INJURE",
    "CONTROL_FAR", "CONTROL_TURN_90_LET", "warmup01", "warmup02",
    "warmup03", "warmup04", "warmup05", "warmup06",
    "CELEBRATION1", "CELEBRATION2",
};

}  // namespace anim
