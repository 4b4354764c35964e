/*
 * Turns the text descriptions of poses and actions into entries of a Library. Text is read line by
 * line, cut at # and split into words, and a small state machine decides whether a line opens a
 * block, belongs to the open one or ends it. Pose names used in poses and keys are resolved by
 * copying what the library holds at that moment, so a pose must be parsed before its users. Inside
 * an action, channel and target lines go to the open key. The first bad line stops the file with
 * one message.
 */
#include "AnimScript.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <sstream>

namespace anim {

// Rounds the time to the nearest multiple of 512, which makes one key. Step 4 with flag 0 gives
// time 3100 and key 6; with flag 1 the time is 3868 and the key 8.
int KeyOfStep(int step, int flag)
{
    int time = 775 * step + 768 * flag;
    return (2 * time + 512) >> 10;
}

namespace {

// One word of the pose language, with the first channel it sets and the number of values it takes.
// Plural names such as knees also carry the right side's channel, which marks the line as driving
// both sides.
struct ChannelName {
    const char* name = nullptr;
    int channel = 0;
    int count = 0;
    int mirrorChannel = 0;  // -1: one side only
};

const ChannelName kChannelNames[] = {
    {"root", kRootX, 3, -1},
    {"yaw", kYaw, 1, -1},
    {"lean", kPitch, 2, -1},
    {"spine", kSpineBend, 3, -1},
    {"neck", kNeckBend, 3, -1},
    {"head", kHeadNod, 3, -1},
    {"clav.L", kClavLRaise, 2, -1},
    {"clav.R", kClavRRaise, 2, -1},
    {"clavs", kClavLRaise, 2, kClavRRaise},
    {"arm.L", kArmLFlex, 3, -1},
    {"arm.R", kArmRFlex, 3, -1},
    {"arms", kArmLFlex, 3, kArmRFlex},
    {"elbow.L", kElbowL, 1, -1},
    {"elbow.R", kElbowR, 1, -1},
    {"elbows", kElbowL, 1, kElbowR},
    {"wrist.L", kWristLFlex, 2, -1},
    {"wrist.R", kWristRFlex, 2, -1},
    {"wrists", kWristLFlex, 2, kWristRFlex},
    {"leg.L", kLegLFlex, 3, -1},
    {"leg.R", kLegRFlex, 3, -1},
    {"legs", kLegLFlex, 3, kLegRFlex},
    {"knee.L", kKneeL, 1, -1},
    {"knee.R", kKneeR, 1, -1},
    {"knees", kKneeL, 1, kKneeR},
    {"ankle.L", kAnkleL, 1, -1},
    {"ankle.R", kAnkleR, 1, -1},
    {"ankles", kAnkleL, 1, kAnkleR},
    {"toe.L", kToeL, 1, -1},
    {"toe.R", kToeR, 1, -1},
};

const ChannelName* FindChannel(const std::string& name)
{
    for (const ChannelName& c : kChannelNames)
        if (name == c.name) return &c;
    return nullptr;
}

// Limbs a line drives: bit 0/1 legs L/R, bit 2/3 arms L/R.
int LimbsOfTarget(const IkTarget& t)
{
    switch (t.kind) {
    case IkTarget::kFoot: return t.side == kLeft ? 1 : 2;
    case IkTarget::kHand: return t.side == kLeft ? 4 : 8;
    // One target holds both arm bits, so replacing the drive of one hand also ends it for the
    // other.
    case IkTarget::kHands: return 12;
    default: {
        // Part and ball targets belong to the limb that carries the part's bone. Bones not listed
        // give 0, so limb lines never remove such a target.
        const ContactPart* p = FindContactPart(t.part.c_str());
        if (!p) return 0;
        switch (p->bone) {
        case kLThigh: case kLCalf: case kLFoot: case kLToe: return 1;
        case kRThigh: case kRCalf: case kRFoot: case kRToe: return 2;
        case kLForearm: case kLHand: return 4;
        case kRForearm: case kRHand: return 8;
        default: return 0;
        }
    }
    }
}

// Only the leg, knee, arm and elbow channels displace a target; ankle, toe, wrist and clav angles
// give 0 and can stand beside one. For a paired name the left bit is copied onto the right: knees
// gives 1, then 1 | 2 = 3.
int LimbsOfChannel(int channel, bool both)
{
    int m = 0;
    if (channel == kLegLFlex || channel == kKneeL) m = 1;
    else if (channel == kLegRFlex || channel == kKneeR) m = 2;
    else if (channel == kArmLFlex || channel == kElbowL) m = 4;
    else if (channel == kArmRFlex || channel == kElbowR) m = 8;
    if (both) m |= m << 1;
    return m;
}

// A key continues the targets of the key before it; a new target or new angles for a limb
// replace what drove that limb.
void DropTargets(PoseSpec& spec, int limbs)
{
    std::vector<IkTarget> kept;
    // Any shared bit is enough: with foot.L (1) and hands (12) in place, an elbow.R line (8) drops
    // hands and keeps foot.L.
    for (const IkTarget& t : spec.iks)
        if (!(LimbsOfTarget(t) & limbs)) kept.push_back(t);
    spec.iks.swap(kept);
}

// Holds the state for one file. act_ points into lib_.actions and key_ into that action's keys, so
// a pointer may go stale when its container grows; each is set again right after the push. A
// failure leaves lib with what was parsed so far.
class Parser {
public:
    Parser(const std::string& path, Library& lib) : path_(path), lib_(lib) {}

    bool Run(const std::string& text, std::string& error)
    {
        std::istringstream in(text);
        std::string raw;
        while (std::getline(in, raw)) {
            // Blank and comment lines count too, so the number in a message matches the text file.
            ++lineNo_;
            std::string::size_type hash = raw.find('#');
            if (hash != std::string::npos) raw.resize(hash);
            std::istringstream ls(raw);
            std::vector<std::string> tok;
            std::string t;
            while (ls >> t) tok.push_back(t);
            if (tok.empty()) continue;
            if (!Line(tok)) {
                error = path_ + ":" + std::to_string(lineNo_) + ": " + error_;
                return false;
            }
        }
        // Without this check a block cut short by the end of the text would pass as complete, and
        // an action could skip the frames check made at its end.
        if (mode_ != kTop) {
            error = path_ + ": missing \"end\"";
            return false;
        }
        return true;
    }

private:
    enum Mode { kTop, kPose, kAction };

    bool Fail(const std::string& msg)
    {
        error_ = msg;
        return false;
    }

    bool Number(const std::string& s, double& out)
    {
        if (s == "_") {
            // An underscore is accepted as NaN; the layer statement later refuses it.
            out = std::numeric_limits<double>::quiet_NaN();
            return true;
        }
        char* end = nullptr;
        out = std::strtod(s.c_str(), &end);
        // The whole word must be a number: 12x stops at the x and is refused. An empty word needs
        // its own test, since there the end pointer also rests on the terminator.
        return end && *end == 0 && !s.empty();
    }

    bool Int(const std::string& s, int& out)
    {
        char* end = nullptr;
        long v = std::strtol(s.c_str(), &end, 10);
        if (!end || *end || s.empty()) return false;
        out = int(v);
        return true;
    }

    // A frame: a number, or "sN" for the key that a state reaches after N steps.
    bool Frame(const std::string& s, int& out)
    {
        if (!s.empty() && s[0] == 's') {
            int step;
            if (!Int(s.substr(1), step)) return false;
            // The flag is taken as 0, so s4 is key 6 even where a contact uses flag 1.
            out = KeyOfStep(step, 0);
            return true;
        }
        return Int(s, out);
    }

    bool Side(const std::string& s, anim::Side& out)
    {
        if (s == "L") out = kLeft;
        else if (s == "R") out = kRight;
        else return false;
        return true;
    }

    // Reads the channel name at tok[first] and the values it needs; next becomes the index of the
    // word after them, so the layer statement can go on from there. For "layer knee.L 10 from s2
    // to s4", first is 1 and next is 3.
    bool ParseAssignment(const std::vector<std::string>& tok, size_t first, Assignment& a, size_t& next)
    {
        const ChannelName* c = FindChannel(tok[first]);
        if (!c) return Fail("unknown channel \"" + tok[first] + "\"");
        a.channel = c->channel;
        a.count = c->count;
        a.mirrorBoth = c->mirrorChannel >= 0;
        if (tok.size() < first + 1 + c->count) return Fail("\"" + tok[first] + "\" needs " + std::to_string(c->count) + " values");
        for (int i = 0; i < c->count; ++i)
            if (!Number(tok[first + 1 + i], a.values[i])) return Fail("bad number \"" + tok[first + 1 + i] + "\"");
        next = first + 1 + c->count;
        return true;
    }

    // Pose body line: a channel assignment or an inverse-kinematics target.
    bool PoseLine(const std::vector<std::string>& tok, PoseSpec& spec)
    {
        const std::string& k = tok[0];
        if (k == "foot.L" || k == "foot.R" || k == "hand.L" || k == "hand.R") {
            IkTarget t;
            t.kind = k[0] == 'f' ? IkTarget::kFoot : IkTarget::kHand;
            t.side = k.back() == 'L' ? kLeft : kRight;
            if (tok.size() < 4 || !Number(tok[1], t.pos.x) || !Number(tok[2], t.pos.y) || !Number(tok[3], t.pos.z))
                return Fail(k + " needs x y z");
            // A fifth word is a foot pitch, so for a hand it is an error; hasPitch tells a given
            // pitch of 0 from none.
            if (tok.size() >= 5) {
                if (t.kind != IkTarget::kFoot || !Number(tok[4], t.pitch)) return Fail("bad foot pitch");
                t.hasPitch = true;
            }
            // Old targets go before the new one is added; the other way round the new target would
            // drop itself.
            DropTargets(spec, LimbsOfTarget(t));
            spec.iks.push_back(t);
            return true;
        }
        if (k == "hands") {
            IkTarget t;
            t.kind = IkTarget::kHands;
            if (tok.size() < 4 || !Number(tok[1], t.pos.x) || !Number(tok[2], t.pos.y) || !Number(tok[3], t.pos.z))
                return Fail("hands needs x y z [spread]");
            if (tok.size() >= 5 && !Number(tok[4], t.spread)) return Fail("bad spread");
            DropTargets(spec, LimbsOfTarget(t));
            spec.iks.push_back(t);
            return true;
        }
        if (k == "part") {
            IkTarget t;
            t.kind = IkTarget::kPart;
            if (tok.size() < 5 || !FindContactPart(tok[1].c_str())) return Fail("part needs a known part and x y z");
            t.part = tok[1];
            if (!Number(tok[2], t.pos.x) || !Number(tok[3], t.pos.y) || !Number(tok[4], t.pos.z)) return Fail("bad part position");
            DropTargets(spec, LimbsOfTarget(t));
            spec.iks.push_back(t);
            return true;
        }
        if (k == "rotate") {
            if (tok.size() != 2 || !Number(tok[1], spec.rotate)) return Fail("rotate DEGREES");
            return true;
        }
        if (k == "ball") {
            IkTarget t;
            t.kind = IkTarget::kBall;
            if (tok.size() < 5 || !FindContactPart(tok[1].c_str())) return Fail("ball needs a known part, sector, reach and height");
            t.part = tok[1];
            // For a ball, pos holds sector, reach and ball height instead of x, y and z; the kind
            // tells them apart.
            if (!Number(tok[2], t.pos.x) || !Number(tok[3], t.pos.y) || !Number(tok[4], t.pos.z)) return Fail("bad ball target");
            DropTargets(spec, LimbsOfTarget(t));
            spec.iks.push_back(t);
            return true;
        }
        Assignment a;
        size_t next;
        if (!ParseAssignment(tok, 0, a, next)) return false;
        // ParseAssignment ignores what follows the values, so surplus words are caught here.
        if (next != tok.size()) return Fail("too many values for \"" + k + "\"");
        // New angles for a limb end its inherited target, so the two do not compete for it; the
        // assignment is appended after the inherited ones.
        DropTargets(spec, LimbsOfChannel(a.channel, a.mirrorBoth));
        spec.sets.push_back(a);
        return true;
    }

    bool ApplyPoseName(const std::string& name, PoseSpec& spec)
    {
        auto it = lib_.poses.find(name);
        if (it == lib_.poses.end()) return Fail("unknown pose \"" + name + "\"");
        // Replaces the whole spec, targets and rotation included, with a copy; later edits of the
        // named pose do not reach it.
        spec = it->second;
        return true;
    }

    bool Line(const std::vector<std::string>& tok)
    {
        const std::string& k = tok[0];
        if (mode_ == kTop) {
            if (k == "pose") {
                if (tok.size() < 2 || tok.size() > 3) return Fail("pose NAME [BASE]");
                PoseSpec spec;
                // The base is copied before the entry is written, so a pose may even extend its
                // own earlier definition. Without a base, a repeated name starts afresh.
                if (tok.size() == 3 && !ApplyPoseName(tok[2], spec)) return false;
                poseName_ = tok[1];
                lib_.poses[poseName_] = spec;
                mode_ = kPose;
                return true;
            }
            if (k == "action") {
                if (tok.size() != 2) return Fail("action NAME");
                lib_.actions.emplace_back();
                act_ = &lib_.actions.back();
                act_->name = tok[1];
                act_->file = path_;
                act_->line = lineNo_;
                key_ = nullptr;
                mode_ = kAction;
                return true;
            }
            return Fail("expected \"pose\" or \"action\"");
        }
        if (k == "end") {
            // The frames statement refuses anything below 1, so this catches an action that never
            // had one.
            if (mode_ == kAction && act_->frames <= 0) return Fail("action without frames");
            mode_ = kTop;
            act_ = nullptr;
            key_ = nullptr;
            return true;
        }
        if (mode_ == kPose) return PoseLine(tok, lib_.poses[poseName_]);
        return ActionLine(tok);
    }

    // Tries the action statements first and hands any other word to PoseLine for the open key.
    // frames and loop leave that key open; the other statements close it, so a channel line after
    // a touch or layer needs a new key line first.
    bool ActionLine(const std::vector<std::string>& tok)
    {
        const std::string& k = tok[0];
        if (k == "frames") {
            if (tok.size() != 2 || !Int(tok[1], act_->frames) || act_->frames < 1 || act_->frames > 126)
                return Fail("frames N (1..126)");
            return true;
        }
        if (k == "loop") {
            act_->loop = true;
            return true;
        }
        if (k == "gait") return GaitLine(tok);
        if (k == "key") {
            if (tok.size() < 2) return Fail("key FRAME [POSE] [ease]");
            KeyDef key;
            key.line = lineNo_;
            if (!Frame(tok[1], key.frame)) return Fail("bad frame \"" + tok[1] + "\"");
            // The last key is used even when other statements came between, and its targets come
            // along with its angles.
            if (!act_->keys.empty()) key.spec = act_->keys.back().spec;  // a key continues the last one
            // A pose name replaces everything inherited, and of several names the last one wins;
            // ease is a reserved word here.
            for (size_t i = 2; i < tok.size(); ++i) {
                if (tok[i] == "ease") key.ease = true;
                else if (!ApplyPoseName(tok[i], key.spec)) return false;
            }
            act_->keys.push_back(key);
            key_ = &act_->keys.back();
            return true;
        }
        if (k == "layer") {
            LayerDef l;
            size_t next;
            if (tok.size() < 2 || !ParseAssignment(tok, 1, l.add, next)) return false;
            // The fixed words are found by position after the values: in "layer knee.L 10 from s2
            // to s4 ramp", next is 3, so "to" is word 5 and the shape word 7. The size test comes
            // first to keep these reads in range.
            if (tok.size() < next + 4 || tok[next] != "from" || tok[next + 2] != "to" ||
                !Frame(tok[next + 1], l.from) || !Frame(tok[next + 3], l.to) || l.to < l.from)
                return Fail("layer CHANNEL values from A to B [bump|const|ramp]");
            if (tok.size() > next + 4) {
                const std::string& s = tok[next + 4];
                if (s == "const") l.shape = LayerDef::kConst;
                else if (s == "ramp") l.shape = LayerDef::kRamp;
                else if (s != "bump") return Fail("bad layer shape");
            }
            // NaN is the only value unequal to itself, so this finds an underscore among the
            // values.
            for (int i = 0; i < l.add.count; ++i)
                if (l.add.values[i] != l.add.values[i]) return Fail("layers need numbers");
            act_->layers.push_back(l);
            key_ = nullptr;
            return true;
        }
        if (k == "touch") {
            // touch PART at F pos x y z [blend W] | touch PART at F ball sector reach height [blend W]
            TouchDef t;
            if (tok.size() < 8 || !FindContactPart(tok[1].c_str()) || tok[2] != "at" || !Frame(tok[3], t.frame))
                return Fail("touch PART at F pos|ball ...");
            t.target.part = tok[1];
            if (tok[4] == "pos") t.target.kind = IkTarget::kPart;
            else if (tok[4] == "ball") t.target.kind = IkTarget::kBall;
            else return Fail("touch needs pos or ball");
            if (!Number(tok[5], t.target.pos.x) || !Number(tok[6], t.target.pos.y) || !Number(tok[7], t.target.pos.z))
                return Fail("bad touch target");
            if (tok.size() == 10 && tok[8] == "blend") {
                if (!Int(tok[9], t.blend) || t.blend < 1) return Fail("bad blend");
            } else if (tok.size() != 8) {
                return Fail("touch: unexpected words");
            }
            act_->touches.push_back(t);
            key_ = nullptr;
            return true;
        }
        if (k == "plant") {
            PlantDef p;
            if (tok.size() != 4 || !Side(tok[1], p.side) || !Frame(tok[2], p.from) || !Frame(tok[3], p.to) || p.to < p.from)
                return Fail("plant L|R A B");
            act_->plants.push_back(p);
            key_ = nullptr;
            return true;
        }
        if (k == "contact") return ContactLine(tok);
        // Must be tested before the general hold below, which would reject pin as a bad mode.
        if (k == "hold" && tok.size() >= 2 && tok[1] == "pin") {
            // hold pin FRAME x y z: a row the table must show (the hands are checked against it)
            HoldDef h;
            h.mode = HoldDef::kPin;
            if (tok.size() != 6 || !Frame(tok[2], h.from) || !Int(tok[3], h.pin[0]) || !Int(tok[4], h.pin[1]) || !Int(tok[5], h.pin[2]))
                return Fail("hold pin FRAME x y z");
            h.to = h.from;
            act_->holds.push_back(h);
            key_ = nullptr;
            return true;
        }
        if (k == "hold") {
            HoldDef h;
            if (tok.size() < 4) return Fail("hold both|right|none|drop A B [PART]");
            if (tok[1] == "both") h.mode = HoldDef::kBoth;
            else if (tok[1] == "right") h.mode = HoldDef::kRightHand;
            else if (tok[1] == "none") h.mode = HoldDef::kNone;
            else if (tok[1] == "drop") h.mode = HoldDef::kDrop;
            else return Fail("bad hold mode");
            if (!Frame(tok[2], h.from) || !Frame(tok[3], h.to) || h.to < h.from) return Fail("bad hold frames");
            // Only drop names a part, so it needs five words and the other modes exactly four.
            if (h.mode == HoldDef::kDrop) {
                if (tok.size() != 5 || !FindContactPart(tok[4].c_str())) return Fail("hold drop A B PART");
                h.part = tok[4];
            } else if (tok.size() != 4) {
                return Fail("hold: unexpected words");
            }
            act_->holds.push_back(h);
            key_ = nullptr;
            return true;
        }
        // key_ is null before the first key and after a closing statement, so a stray pose line
        // cannot change an earlier key.
        if (!key_) return Fail("\"" + k + "\" outside a key");
        return PoseLine(tok, key_->spec);
    }

    // After the direction, settings may come in any order, and those not named keep the value they
    // had.
    bool GaitLine(const std::vector<std::string>& tok)
    {
        GaitDef& g = act_->gait;
        g.present = true;
        if (tok.size() < 2) return Fail("gait DIR key=value ...");
        g.dir = tok[1];
        if (g.dir != "forward" && g.dir != "back" && g.dir != "left" && g.dir != "right" && g.dir != "inplace")
            return Fail("gait direction: forward, back, left, right or inplace");
        for (size_t i = 2; i < tok.size(); ++i) {
            std::string::size_type eq = tok[i].find('=');
            if (eq == std::string::npos) return Fail("gait settings are key=value");
            std::string key = tok[i].substr(0, eq), val = tok[i].substr(eq + 1);
            if (key == "pose") {
                // Only the name is stored, but the pose must already exist, so a misspelling fails
                // on this line.
                if (!lib_.poses.count(val)) return Fail("unknown pose \"" + val + "\"");
                g.pose = val;
                continue;
            }
            double d;
            if (!Number(val, d)) return Fail("bad gait value \"" + val + "\"");
            if (key == "speed") g.speed = d;
            else if (key == "duty") g.duty = d;
            else if (key == "height") g.height = d;
            else if (key == "base") g.base = d;
            else if (key == "bounce") g.bounce = d;
            else if (key == "lean") g.lean = d;
            else if (key == "arms") g.arms = d;
            else if (key == "elbows") g.elbows = d;
            else if (key == "width") g.width = d;
            else if (key == "kneelift") g.kneeLift = d;
            else if (key == "twist") g.twist = d;
            else if (key == "phase") g.phase = d;
            else if (key == "cycles") g.cycles = d;
            else return Fail("unknown gait setting \"" + key + "\"");
        }
        // Checked after the loop, so the duty is tested whether or not this line set it. The
        // limits themselves are refused.
        if (g.duty <= 0.05 || g.duty >= 0.95) return Fail("gait duty must lie in 0.05..0.95");
        key_ = nullptr;
        return true;
    }

    // Keywords may come in any order, except that "for" takes all remaining words as behaviour
    // numbers and so must be last. step, window, band and at least one behaviour are required.
    bool ContactLine(const std::vector<std::string>& tok)
    {
        ContactDef c;
        c.line = lineNo_;
        if (tok.size() < 2) return Fail("contact PART ...");
        c.part = tok[1];
        if (c.part != "hands" && !FindContactPart(c.part.c_str())) return Fail("unknown contact part \"" + c.part + "\"");
        bool haveStep = false, haveWindow = false, haveBand = false;
        size_t i = 2;
        while (i < tok.size()) {
            const std::string& w = tok[i];
            // Tells whether n more words follow tok[i]. A keyword with missing or bad values falls
            // through to the final else and is reported as unexpected: window at i = 5 of 7 words
            // would need word 7, so it fails.
            auto need = [&](size_t n) { return i + n < tok.size(); };
            if (w == "step" && need(1) && Int(tok[i + 1], c.step)) { haveStep = true; i += 2; }
            else if (w == "flag" && need(1) && Int(tok[i + 1], c.flag)) i += 2;
            else if (w == "last" && need(1) && Int(tok[i + 1], c.last)) i += 2;
            else if (w == "move" && need(1) && Int(tok[i + 1], c.move)) i += 2;
            else if (w == "shift" && need(1) && Int(tok[i + 1], c.shift)) i += 2;
            else if (w == "window" && need(2) && Int(tok[i + 1], c.nearDist) && Int(tok[i + 2], c.farDist)) { haveWindow = true; i += 3; }
            else if (w == "band" && need(2) && Int(tok[i + 1], c.low) && Int(tok[i + 2], c.high)) { haveBand = true; i += 3; }
            else if (w == "for") {
                for (++i; i < tok.size(); ++i) {
                    int b;
                    if (!Int(tok[i], b) || b < 0 || b > 224) return Fail("bad behaviour \"" + tok[i] + "\"");
                    c.behaviours.push_back(b);
                }
            } else {
                return Fail("contact: unexpected \"" + w + "\"");
            }
        }
        if (!haveStep || !haveWindow || !haveBand || c.behaviours.empty())
            return Fail("contact PART step S [flag F] [last L] window NEAR FAR band LOW HIGH [move M] for B...");
        // A last that is still negative is taken as equal to the step.
        if (c.last < 0) c.last = c.step;
        act_->contacts.push_back(c);
        key_ = nullptr;
        return true;
    }

    std::string path_;
    Library& lib_;
    Mode mode_ = kTop;
    std::string poseName_;
    ActionDef* act_ = nullptr;
    KeyDef* key_ = nullptr;
    int lineNo_ = 0;
    std::string error_;
};

}  // namespace

// Each call gets a fresh Parser, so mode and line number start over, while lib gathers entries
// across calls.
bool ParseAnimFile(const std::string& path, const std::string& text, Library& lib, std::string& error)
{
    Parser p(path, lib);
    return p.Run(text, error);
}

}  // namespace anim
