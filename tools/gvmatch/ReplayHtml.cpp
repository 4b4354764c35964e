/*
 * Turns a recorded match into one self-contained HTML page that replays it on a canvas.
 * MakeReplayHtml joins fixed pieces of page text with two blocks of data: a JSON object for names,
 * line-ups and events, and the base64 text of the frames packed by PackFrames. The script inside
 * the page is the other half of this code: it unpacks the bytes in the order PackFrames wrote them
 * and indexes the JSON arrays by position, so a change to either layout has to be made on both
 * sides. WriteReplayHtml builds the page in memory and then writes it to disk. The recording must
 * have kept its frames, because the script compares the number of bytes with the tick count.
 */
#include "ReplayHtml.h"

#include "MatchLook.h"
#include "MatchRecording.h"
#include "MatchRunner.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace {

// The page's head and style, up to the title text.
const char* const kPageHead = R"GV(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>)GV";

// Picks up right after the title text and ends inside an open script element, so the JSON must
// follow at once. Its small first script installs window.onerror before the main script is parsed;
// an error in the main script, such as a wrong data length, then shows in the errors box instead
// of leaving a silent empty page.
const char* const kPageBody = R"GV(</title>
<style>
body { margin: 0; background: #1d2126; color: #e8e8e8; font: 14px/1.35 sans-serif; }
#board { display: flex; gap: 12px; padding: 10px; align-items: flex-start; }
#left { flex: 0 0 auto; }
#top { display: flex; gap: 18px; align-items: center; font-size: 18px; margin-bottom: 6px; }
#score { font-weight: bold; }
.kit { display: inline-block; width: 14px; height: 14px; border-radius: 7px; border: 1px solid #000; vertical-align: -2px; margin: 0 6px; }
#clock { font-family: monospace; font-size: 20px; }
#phase, #ball { color: #b8c0c8; font-size: 14px; }
canvas { display: block; background: #2f7d3a; border-radius: 4px; max-width: 100%; }
#controls { display: flex; gap: 10px; align-items: center; margin-top: 6px; }
#scrub { flex: 1 1 auto; }
#tick { font-family: monospace; color: #b8c0c8; min-width: 14ch; text-align: right; }
button, select { font: inherit; }
#side { flex: 1 1 260px; max-width: 360px; }
#events { list-style: none; margin: 0; padding: 0; max-height: 680px; overflow-y: auto; border: 1px solid #3a4048; border-radius: 4px; }
#events li { padding: 3px 8px; cursor: pointer; border-bottom: 1px solid #2a2f35; white-space: nowrap; overflow: hidden; text-overflow: ellipsis; }
#events li:hover { background: #2e3640; }
#events li.now { background: #44505e; }
#events li.goal { font-weight: bold; color: #ffe680; }
#events li.yellow .what { color: #ffd84a; }
#events li.red .what { color: #ff6a5a; }
#events .at { font-family: monospace; color: #9aa4ae; margin-right: 6px; }
#errors { color: #ff8080; background: #400; margin: 0; padding: 6px; }
#errors:empty { display: none; }
</style>
</head>
<body>
<pre id="errors"></pre>
<script>
window.onerror = function (message, source, line, column) {
  var box = document.getElementById('errors');
  box.textContent += message + ' (line ' + line + ':' + column + ')\n';
};
</script>
<div id="board">
<div id="left">
<div id="top"><span id="score"></span><span id="clock"></span><span id="phase"></span><span id="ball"></span></div>
<canvas id="pitch" width="1040" height="700"></canvas>
<div id="controls">
<button id="play" type="button">Play</button>
<label>Speed <select id="speed">
<option value="0.25">0.25x</option><option value="0.5">0.5x</option><option value="1" selected>1x</option>
<option value="2">2x</option><option value="4">4x</option><option value="8">8x</option>
<option value="16">16x</option><option value="32">32x</option>
</select></label>
<input id="scrub" type="range" min="0" max="0" step="1" value="0">
<span id="tick"></span>
</div>
</div>
<div id="side"><ol id="events"></ol></div>
</div>
<script type="application/json" id="match">)GV";

// Closes the JSON element and opens the one for the frames. Browsers do not run a script element
// of type text/plain or application/json; the main script only reads its text.
const char* const kPageFrames = R"GV(</script>
<script type="text/plain" id="frames">)GV";

// The player itself. STATES and PERIODS are indexed by the raw matchState and period bytes of a
// frame, and period 5 sends a goal to the shoot-out score, so renumbering either value changes
// what is shown. World x starts at -150000 and 300000 units span the 1040 pixels, which puts the
// centre spot at x = 520. Positions are blended between ticks, except over a jump of more than
// 6000 units or a change of period, where the figure would slide across the pitch. Adding
// #tick=120 to the page's address opens it at that tick.
const char* const kPageScript = R"GV(</script>
<script>
(function () {
  'use strict';
  var M = JSON.parse(document.getElementById('match').textContent);
  var N = M.ticks, V = M.values, Q = M.quantum;

  // Unpack the frames: positions, facings, clocks, the state bytes, who takes part.
  var text = atob(document.getElementById('frames').textContent.replace(/\s+/g, ''));
  var bytes = new Uint8Array(text.length);
  for (var i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
  if (bytes.length !== N * (V * 2 + 22 + 4 + 4 + 4)) throw new Error('the replay data has ' + bytes.length + ' bytes for ' + N + ' ticks');
  var view = new DataView(bytes.buffer), at = 0;
  var pos = new Int16Array(N * V);
  for (i = 0; i < N * V; ++i, at += 2) pos[i] = view.getInt16(at, true);
  var face = bytes.subarray(at, at + N * 22); at += N * 22;
  var clock = new Int32Array(N);
  for (i = 0; i < N; ++i, at += 4) clock[i] = view.getInt32(at, true);
  var meta = bytes.subarray(at, at + N * 4); at += N * 4;
  var onPitch = new Uint32Array(N);
  for (i = 0; i < N; ++i, at += 4) onPitch[i] = view.getUint32(at, true);

  var STATES = ['', 'Open play', 'Goal', 'Kick-off', 'Throw-in', 'Goal kick', 'Corner', 'Offside', 'Free kick',
                'Penalty', 'End of period', 'Card', 'Injury', 'Hand-over', 'Highlights', 'Walk-on'];
  var PERIODS = ['', '1st half', '2nd half', 'Extra time, 1st', 'Extra time, 2nd', 'Penalties'];
  var KINDS = { kickoff: 'Kick-off', goal: 'GOAL', shot: 'Shot', save: 'Save', throw_in: 'Throw-in', goal_kick: 'Goal kick',
                corner: 'Corner', offside: 'Offside', free_kick: 'Free kick (foul)', penalty: 'Penalty (foul)',
                yellow: 'Yellow card', red: 'Red card', injury: 'Injury', substitution: 'Substitution',
                period_end: 'End of period', shootout_kick: 'Shoot-out kick' };
  var sides = [M.home, M.away];

  // Who holds each place from which tick on.
  var lineUp = [];
  for (i = 0; i < 22; ++i) lineUp.push([]);
  M.lineup.forEach(function (c) { lineUp[c[1] * 11 + c[2]].push(c); });
  function holder(slot, t) {
    var list = lineUp[slot], found = null;
    for (var k = 0; k < list.length && list[k][0] <= t; ++k) found = list[k];
    return found;
  }

  // The score at a tick: goals before the shoot-out, and the shoot-out's own.
  function score(t) {
    var s = [0, 0, 0, 0];
    M.events.forEach(function (e) {
      if (e[2] === 'goal' && e[0] <= t && e[3] >= 0) s[(meta[e[0] * 4 + 1] === 5 ? 2 : 0) + e[3]]++;
    });
    return s;
  }

  // World (logic units, x along, z across) to canvas.
  var canvas = document.getElementById('pitch'), g = canvas.getContext('2d');
  var W = canvas.width, H = canvas.height, X0 = -150000, Z0 = -101000, S = W / 300000;
  function cx(x) { return (x - X0) * S; }
  function cz(z) { return (z - Z0) * S; }

  var GL = 135168, TL = 86016, BOX = 92160, BOXW = 50432, SIX = 120064, SIXW = 22784, SPOT = 103936,
      R = 24000, GOALW = 10585, GOALD = 5000;
  var field = document.createElement('canvas');
  field.width = W; field.height = H;
  (function drawField(f) {
    f.fillStyle = '#2f7d3a'; f.fillRect(0, 0, W, H);
    for (var k = 0; k < 12; ++k) {
      if (k % 2) continue;
      f.fillStyle = '#35873f';
      f.fillRect(cx(-GL + k * GL / 6), cz(-TL), GL / 6 * S, 2 * TL * S);
    }
    f.strokeStyle = 'rgba(255,255,255,0.9)'; f.lineWidth = 2;
    f.strokeRect(cx(-GL), cz(-TL), 2 * GL * S, 2 * TL * S);
    f.beginPath(); f.moveTo(cx(0), cz(-TL)); f.lineTo(cx(0), cz(TL)); f.stroke();
    f.beginPath(); f.arc(cx(0), cz(0), R * S, 0, 2 * Math.PI); f.stroke();
    [-1, 1].forEach(function (e) {
      f.strokeRect(cx(e > 0 ? BOX : -GL), cz(-BOXW), (GL - BOX) * S, 2 * BOXW * S);
      f.strokeRect(cx(e > 0 ? SIX : -GL), cz(-SIXW), (GL - SIX) * S, 2 * SIXW * S);
      // The arc outside the area, around the penalty spot.
      var b = Math.acos((SPOT - BOX) / R);
      f.beginPath();
      if (e > 0) f.arc(cx(SPOT), cz(0), R * S, Math.PI - b, Math.PI + b);
      else f.arc(cx(-SPOT), cz(0), R * S, -b, b);
      f.stroke();
      f.fillStyle = '#fff';
      f.beginPath(); f.arc(cx(e * SPOT), cz(0), 2.5, 0, 2 * Math.PI); f.fill();
      f.fillStyle = 'rgba(255,255,255,0.25)';
      f.fillRect(cx(e > 0 ? GL : -GL - GOALD), cz(-GOALW), GOALD * S, 2 * GOALW * S);
      f.strokeRect(cx(e > 0 ? GL : -GL - GOALD), cz(-GOALW), GOALD * S, 2 * GOALW * S);
    });
    f.beginPath(); f.arc(cx(0), cz(0), 2.5, 0, 2 * Math.PI); f.fillStyle = '#fff'; f.fill();
    // Corner arcs: corner x, corner z, the quarter turn that lies on the pitch.
    [[GL, TL, 1, 1.5], [GL, -TL, 0.5, 1], [-GL, TL, 1.5, 2], [-GL, -TL, 0, 0.5]].forEach(function (c) {
      f.beginPath(); f.arc(cx(c[0]), cz(c[1]), 2400 * S, c[2] * Math.PI, c[3] * Math.PI); f.stroke();
    });
  })(field.getContext('2d'));

  function rgb(c) { return 'rgb(' + c[0] + ',' + c[1] + ',' + c[2] + ')'; }
  // A value of the tick's positions, between two ticks when t has a fraction (not across jumps).
  function value(t, k) {
    var a = Math.floor(t), b = Math.min(a + 1, N - 1), f = t - a;
    var va = pos[a * V + k];
    if (f === 0 || b === a) return va * Q;
    var vb = pos[b * V + k];
    if (Math.abs(vb - va) * Q > 6000 || meta[a * 4 + 1] !== meta[b * 4 + 1]) return va * Q;
    return (va + (vb - va) * f) * Q;
  }
  function pad(n) { return (n < 10 ? '0' : '') + n; }
  function clockText(c) {
    var seconds = Math.floor(c / 200); // 12000 clock units a minute
    return pad(Math.floor(seconds / 60)) + ':' + pad(seconds % 60);
  }

  var scoreBox = document.getElementById('score'), clockBox = document.getElementById('clock'),
      phaseBox = document.getElementById('phase'), ballBox = document.getElementById('ball'),
      tickBox = document.getElementById('tick'), scrub = document.getElementById('scrub'),
      playButton = document.getElementById('play'), speedBox = document.getElementById('speed'),
      list = document.getElementById('events');
  scrub.max = String(Math.max(0, N - 1));

  function kitMark(side) {
    var m = document.createElement('span');
    m.className = 'kit'; m.style.background = rgb(side.shirt);
    return m;
  }
  var lastScore = '';
  function showScore(t) {
    var s = score(t), key = s.join(',');
    if (key === lastScore) return;
    lastScore = key;
    scoreBox.textContent = '';
    scoreBox.appendChild(document.createTextNode(M.home.name));
    scoreBox.appendChild(kitMark(M.home));
    var line = s[0] + ' - ' + s[1];
    if (meta[Math.floor(t) * 4 + 1] === 5) line += ' (pens ' + s[2] + '-' + s[3] + ')';
    scoreBox.appendChild(document.createTextNode(line));
    scoreBox.appendChild(kitMark(M.away));
    scoreBox.appendChild(document.createTextNode(M.away.name));
  }

  function draw(t) {
    var k = Math.floor(t);
    g.drawImage(field, 0, 0);
    var owner = meta[k * 4 + 3];
    // The ball: its shadow on the grass, the ball lifted and larger with its height. At a
    // player's feet it goes under him, so his number stays readable; in the air it is on top.
    var bx = value(t, 0), by = Math.max(0, value(t, 1)), bz = value(t, 2);
    var ballUnder = owner !== 255 && by < M.unitsPerMetre;
    function drawBall() {
      g.fillStyle = 'rgba(0,0,0,0.35)';
      g.beginPath(); g.ellipse(cx(bx + by * 0.5), cz(bz + by * 0.5), 4, 3, 0, 0, 2 * Math.PI); g.fill();
      g.fillStyle = '#fff'; g.strokeStyle = '#000'; g.lineWidth = 1.2;
      g.beginPath(); g.arc(cx(bx), cz(bz), 4 * (1 + by / 8000), 0, 2 * Math.PI); g.fill(); g.stroke();
    }
    if (ballUnder) drawBall();
    // The players, each side in its colours, numbered.
    g.font = 'bold 10px sans-serif'; g.textAlign = 'center'; g.textBaseline = 'middle';
    for (var slot = 0; slot < 22; ++slot) {
      var h = holder(slot, k);
      if (h && h[4]) continue; // sent off
      var side = sides[slot < 11 ? 0 : 1];
      var x = cx(value(t, 5 + slot * 2)), z = cz(value(t, 6 + slot * 2)), r = 9;
      // Faded while he takes no part (a ceremony, or leaving the pitch).
      g.globalAlpha = (onPitch[k] >>> slot) & 1 ? 1 : 0.45;
      var a = face[k * 22 + slot] / 256 * 2 * Math.PI;
      g.strokeStyle = 'rgba(0,0,0,0.75)'; g.lineWidth = 2;
      g.beginPath(); g.moveTo(x, z); g.lineTo(x + Math.sin(a) * (r + 6), z - Math.cos(a) * (r + 6)); g.stroke();
      g.fillStyle = rgb(side.shirt);
      g.beginPath(); g.arc(x, z, r, 0, 2 * Math.PI); g.fill();
      g.lineWidth = slot % 11 === 0 ? 3 : 1.5;
      g.strokeStyle = slot % 11 === 0 ? '#f4f4f4' : 'rgba(0,0,0,0.8)';
      g.stroke();
      if (owner === slot) {
        g.strokeStyle = '#ffe14a'; g.lineWidth = 2;
        g.beginPath(); g.arc(x, z, r + 4, 0, 2 * Math.PI); g.stroke();
      }
      g.fillStyle = rgb(side.text);
      g.fillText(h ? String(h[3]) : '', x, z + 0.5);
    }
    g.globalAlpha = 1;
    if (meta[k * 4 + 2]) {
      var rx = cx(value(t, 3)), rz = cz(value(t, 4));
      g.fillStyle = '#111'; g.strokeStyle = '#e9d84a'; g.lineWidth = 1.5;
      g.beginPath(); g.arc(rx, rz, 6, 0, 2 * Math.PI); g.fill(); g.stroke();
    }
    if (!ballUnder) drawBall();

    clockBox.textContent = clockText(clock[k]);
    phaseBox.textContent = (PERIODS[meta[k * 4 + 1]] || '') + ' \u00b7 ' + (STATES[meta[k * 4]] || '');
    ballBox.textContent = 'ball ' + (by / M.unitsPerMetre).toFixed(1) + ' m';
    tickBox.textContent = 'tick ' + k + ' / ' + (N - 1);
    showScore(k);
    markEvent(k);
  }

  // The event list: click to go there; the latest event passed is marked.
  var items = [];
  M.events.forEach(function (e) {
    var li = document.createElement('li');
    li.className = e[2];
    var when = document.createElement('span'); when.className = 'at'; when.textContent = clockText(e[1]);
    var what = document.createElement('span'); what.className = 'what'; what.textContent = KINDS[e[2]] || e[2];
    li.appendChild(when); li.appendChild(what);
    if (e[3] >= 0) {
      li.appendChild(kitMark(sides[e[3]]));
      li.appendChild(document.createTextNode(sides[e[3]].abbr + (e[4] > 0 ? ' #' + e[4] + ' ' + e[5] : '')));
    }
    li.addEventListener('click', function () { seek(e[0]); });
    list.appendChild(li);
    items.push(li);
  });
  var marked = -1;
  function markEvent(t) {
    var lo = 0, hi = M.events.length - 1, best = -1;
    while (lo <= hi) {
      var mid = (lo + hi) >> 1;
      if (M.events[mid][0] <= t) { best = mid; lo = mid + 1; } else hi = mid - 1;
    }
    if (best === marked) return;
    if (marked >= 0) items[marked].classList.remove('now');
    marked = best;
    if (best >= 0) {
      items[best].classList.add('now');
      var top = items[best].offsetTop - list.offsetTop;
      if (top < list.scrollTop || top > list.scrollTop + list.clientHeight - 24) list.scrollTop = top - list.clientHeight / 2;
    }
  }

  var cur = 0, playing = false, last = null;
  function seek(t) {
    cur = Math.max(0, Math.min(N - 1, t));
    scrub.value = String(Math.floor(cur));
    draw(cur);
  }
  function step(now) {
    if (!playing) { last = null; return; }
    if (last !== null) cur += (now - last) / 1000 * M.ticksPerSecond * Number(speedBox.value);
    last = now;
    if (cur >= N - 1) { cur = N - 1; setPlaying(false); }
    scrub.value = String(Math.floor(cur));
    draw(cur);
    if (playing) requestAnimationFrame(step);
  }
  function setPlaying(on) {
    playing = on;
    playButton.textContent = on ? 'Pause' : 'Play';
    if (on) {
      if (cur >= N - 1) cur = 0;
      last = null;
      requestAnimationFrame(step);
    }
  }
  playButton.addEventListener('click', function () { setPlaying(!playing); });
  scrub.addEventListener('input', function () { seek(Number(scrub.value)); });
  document.addEventListener('keydown', function (ev) {
    // Controls with focus keep their own keys: a button clicks on space, the bar moves on arrows.
    var tag = ev.target.tagName;
    if (tag === 'SELECT' || tag === 'INPUT' || (tag === 'BUTTON' && ev.key === ' ')) return;
    if (ev.key === ' ') { setPlaying(!playing); ev.preventDefault(); }
    else if (ev.key === 'ArrowRight') { seek(Math.floor(cur) + (ev.shiftKey ? 20 : 1)); ev.preventDefault(); }
    else if (ev.key === 'ArrowLeft') { seek(Math.ceil(cur) - (ev.shiftKey ? 20 : 1)); ev.preventDefault(); }
  });

  if (N === 0) {
    // Nothing was recorded: the empty pitch, and no controls to move.
    g.drawImage(field, 0, 0);
    phaseBox.textContent = 'no ticks recorded';
    playButton.disabled = true;
    scrub.disabled = true;
  } else {
    var start = /(?:^|[#&])tick=(\d+)/.exec(location.hash);
    seek(start ? Number(start[1]) : 0);
  }
  document.body.setAttribute('data-drawn', '1');
})();
</script>
</body>
</html>
)GV";

// Appends v in decimal. The longest 64-bit value has 20 characters with its sign, so the buffer
// has room to spare.
void AppendInt(std::string& out, long long v)
{
    char buf[32];
    std::snprintf(buf, sizeof(buf), "%lld", v);
    out += buf;
}

// Appends the low bytes of v, lowest first, whatever the byte order of the machine: 0x1234 in two
// bytes becomes 34 12. The script reads with the little-endian flag of DataView to match. bytes
// may be at most 4, since a shift by 32 or more is undefined for a 32-bit value.
void PutLe(std::string& out, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += char((v >> (8 * i)) & 0xFF);
}

// Turns a position into whole quanta; the script multiplies by the same quantum to get it back.
// Division truncates towards zero, so half a quantum is added with the sign of v: with a quantum
// of 8, 12 gives 16 / 8 = 2 and -12 gives -2, while 11 gives 15 / 8 = 1. The sum is made in 64
// bits so that it cannot overflow near the ends of the 32-bit range.
int16_t Quantise(int32_t v)
{
    // Rounded to the nearest quantum, held inside 16 bits.
    const int64_t q = (int64_t(v) + (v >= 0 ? ReplayHtml::kQuantum / 2 : -ReplayHtml::kQuantum / 2)) / ReplayHtml::kQuantum;
    // Holding at the limit keeps a far-off position on its own side: 40000 quanta cut to 16 bits
    // would come out as -25536.
    return int16_t(q > 32767 ? 32767 : q < -32768 ? -32768 : q);
}

// Length of the UTF-8 sequence starting at s[i], 0 when it is not one.
size_t Utf8Length(const std::string& s, size_t i)
{
    // The caller must pass i < s.size(). The byte is made unsigned first, because with a signed
    // char the comparisons and shifts below would see negative numbers.
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The leading bits give the length: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is 3 and 11110xxx
    // is 4. A continuation byte (10xxxxxx) cannot start a sequence and gives 0.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    // 0xC0 and 0xC1 could only start an overlong form of an ASCII character, so they are refused,
    // as is a sequence cut off by the end of the text. This check must come before the loop, which
    // reads up to s[i + n - 1].
    if (n == 0 || (n > 1 && c < 0xC2) || i + n > s.size())
        return 0;
    // Each following byte must have the form 10xxxxxx. E2 82 AC passes and gives 3; a Latin-1 E9
    // followed by a space looks like the start of three bytes but fails here and gives 0.
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2)
            return 0;
    return n;
}

// Appends one side as a JSON object. The script takes the name, the abbreviation and the two
// colours from it by these key names.
void SideJson(std::string& out, const MatchLookSide& side)
{
    // Holds only the colours: 26 fixed characters and six ints of at most 11 characters make 92,
    // plus the terminator. The texts are appended directly to out because their length has no such
    // bound.
    char buf[96];
    out += "{\"id\":";
    AppendInt(out, side.teamId);
    out += ",\"name\":" + ReplayHtml::JsonString(side.name);
    out += ",\"abbr\":" + ReplayHtml::JsonString(side.abbr);
    out += ",\"formation\":" + ReplayHtml::JsonString(side.formation);
    std::snprintf(buf, sizeof(buf), ",\"shirt\":[%d,%d,%d],\"text\":[%d,%d,%d]}", side.shirt[0], side.shirt[1],
                  side.shirt[2], side.text[0], side.text[1], side.text[2]);
    out += buf;
}

} // namespace

std::string ReplayHtml::JsonString(const std::string& text)
{
    std::string out = "\"";
    // An escape is six characters and the terminator, as c never exceeds 0xFF.
    char buf[8];
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const size_t n = Utf8Length(text, i);
        if (c >= 0x80) {
            if (n > 1) {
                out.append(text, i, n);
                i += n;
            } else {
                // A byte of an 8-bit text: its Latin-1 character.
                std::snprintf(buf, sizeof(buf), "\\u%04x", c);
                out += buf;
                ++i;
            }
            // Both branches above have already moved i past what they used, so the step at the end
            // of the loop must be skipped.
            continue;
        }
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20 || c == '<' || c == '>' || c == '&' || c == 0x7F) {
            std::snprintf(buf, sizeof(buf), "\\u%04x", c);
            out += buf;
        } else {
            out += char(c);
        }
        ++i;
    }
    out += '"';
    return out;
}

std::string ReplayHtml::HtmlText(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const size_t n = Utf8Length(text, i);
        if (c >= 0x80 && n > 1) {
            out.append(text, i, n);
            i += n;
            continue;
        }
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        default:
            // A byte that belongs to no UTF-8 sequence goes out as a numeric reference, E9 as
            // &#233;. Control characters, tabs and line breaks among them, become the replacement
            // character &#65533;.
            if (c >= 0x80 || c < 0x20)
                out += "&#" + std::to_string(c < 0x20 ? 0xFFFD : c) + ";";
            else
                out += char(c);
        }
        ++i;
    }
    return out;
}

// Standard base64 with padding, as the browser's atob expects. Three bytes become four digits: 4D
// 61 6E gives TWFu. Empty input gives an empty string, and data is then not read.
std::string ReplayHtml::Base64(const unsigned char* data, size_t size)
{
    static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // The exact final length, with a started group of three counted as a full one: 4 bytes need 8
    // characters.
    out.reserve((size + 2) / 3 * 4);
    size_t i = 0;
    // Written as i + 3 <= size because size - 3 would wrap round to a huge number for fewer than
    // three bytes.
    for (; i + 3 <= size; i += 3) {
        const uint32_t v = uint32_t(data[i]) << 16 | uint32_t(data[i + 1]) << 8 | data[i + 2];
        // v has only 24 bits, so the top digit needs no mask.
        out += kDigits[v >> 18];
        out += kDigits[(v >> 12) & 63];
        out += kDigits[(v >> 6) & 63];
        out += kDigits[v & 63];
    }
    // One or two bytes are left over. One byte fills two digits and takes two padding signs (4D
    // gives TQ==); two bytes fill three digits and take one. The missing bytes count as zero bits
    // and are never read from data.
    if (i < size) {
        const uint32_t v = uint32_t(data[i]) << 16 | (i + 1 < size ? uint32_t(data[i + 1]) << 8 : 0);
        out += kDigits[v >> 18];
        out += kDigits[(v >> 12) & 63];
        out += i + 1 < size ? kDigits[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// Packs the frames column by column: all positions of all ticks, then all facings, clocks, state
// bytes and on-pitch masks. With 49 positions a tick takes 98 + 22 + 4 + 4 + 4 = 132 bytes, so 10
// ticks give 1320. The script walks through the blocks in this same order.
std::string ReplayHtml::PackFrames(const CMatchRecording& recording)
{
    const std::vector<MatchFrame>& frames = recording.Frames();
    std::string out;
    // The 12 stands for the clock, the four state bytes and the on-pitch mask.
    out.reserve(frames.size() * (kValuesPerTick * 2 + 22 + 12));
    for (const MatchFrame& f : frames) {
        // These are values 0 to 4 of a tick: ball x, height and z, then referee x and z. The
        // script expects the players from value 5 on, so a new entry here would shift every
        // player.
        const int32_t head[5] = {f.ball[0], f.ball[1], f.ball[2], f.referee[0], f.referee[1]};
        for (int32_t v : head)
            PutLe(out, uint16_t(Quantise(v)), 2);
        for (int s = 0; s < 2; ++s)
            for (int i = 0; i < 11; ++i) {
                // Place i of side s lands at values 5 + (s * 11 + i) * 2 and the one after, which
                // puts the away keeper at 27 and 28. The cast to uint16_t keeps the two's
                // complement bits, and getInt16 restores the sign.
                PutLe(out, uint16_t(Quantise(f.player[s][i][0])), 2);
                PutLe(out, uint16_t(Quantise(f.player[s][i][1])), 2);
            }
    }
    // Only the high byte of a facing is kept, giving 256 steps to a full turn. 0x4000 becomes 64,
    // which the script draws as a quarter turn.
    for (const MatchFrame& f : frames)
        for (int s = 0; s < 2; ++s)
            for (int i = 0; i < 11; ++i)
                out += char((uint16_t(f.facing[s][i]) >> 8) & 0xFF);
    for (const MatchFrame& f : frames)
        PutLe(out, uint32_t(f.clock), 4);
    // The script finds these at meta[tick * 4] to meta[tick * 4 + 3], so their order is fixed. An
    // owner of 255 matches none of the slots 0 to 21 and draws no ring.
    for (const MatchFrame& f : frames) {
        out += char(f.matchState);
        out += char(f.period);
        out += char(f.refereeShown);
        out += char(f.ballOwner);
    }
    for (const MatchFrame& f : frames)
        PutLe(out, f.onPitch, 4);
    return out;
}

// Builds the whole page as one string. The pieces must be joined in this order, because each fixed
// part closes the element that the part before it left open.
std::string MakeReplayHtml(const MatchSettings& settings, const CMatchRecording& rec, const MatchLook& look)
{
    std::string page = kPageHead;
    page += ReplayHtml::HtmlText(look.side[0].name + " v " + look.side[1].name + ", seed " +
                                 std::to_string(settings.seed));
    page += kPageBody;

    std::string json = "{\"seed\":";
    AppendInt(json, settings.seed);
    json += ",\"length\":";
    AppendInt(json, settings.length);
    json += ",\"ticks\":";
    // The script sizes its arrays by this count, while the bytes come from Frames(). The two agree
    // only when the recording kept every frame; otherwise the script stops with its message about
    // the data length.
    AppendInt(json, rec.Ticks());
    json += ",\"values\":";
    // The script uses this as its stride from tick to tick, so it must equal the 49 values that
    // PackFrames writes.
    AppendInt(json, ReplayHtml::kValuesPerTick);
    json += ",\"quantum\":";
    AppendInt(json, ReplayHtml::kQuantum);
    // One tick is one step of the match at the game's nominal 20 frames a second; the pitch
    // is 270336 units for 105 metres.
    json += ",\"ticksPerSecond\":20,\"unitsPerMetre\":2574.6";
    json += ",\"home\":";
    SideJson(json, look.side[0]);
    json += ",\"away\":";
    SideJson(json, look.side[1]);
    // The recorded score before any shoot-out. The score line above the pitch does not use it: it
    // counts the goal events up to the tick on show.
    json += ",\"goals\":[";
    AppendInt(json, rec.Goals(0));
    json += ',';
    AppendInt(json, rec.Goals(1));
    json += "],\"shootout\":";
    if (rec.HadShootOut()) {
        json += '[';
        AppendInt(json, rec.ShootOutGoals(0));
        json += ',';
        AppendInt(json, rec.ShootOutGoals(1));
        json += ']';
    } else {
        json += "null";
    }
    json += ",\"lineup\":[";
    bool first = true;
    // Each entry is read by position: tick, side, place, shirt number, sent-off mark. The script
    // stops searching at the first entry later than the shown tick, so the entries of a place must
    // stay in rising tick order.
    for (const MatchLineUpChange& c : rec.LineUpChanges()) {
        char buf[64];
        std::snprintf(buf, sizeof(buf), "%s[%d,%d,%d,%d,%d]", first ? "" : ",", c.tick, c.side, c.place, c.number,
                      c.sentOff);
        json += buf;
        first = false;
    }
    json += "],\"events\":[";
    first = true;
    // The script finds the latest event passed by a binary search, so the events must be in order
    // of tick; they are written as the recording holds them.
    for (const MatchEvent& e : rec.Events()) {
        // When no player is found, the number goes out as 0 and the name as an empty string. The
        // event list then shows the side alone.
        const MatchLookPlayer* p = look.FindPlayer(e.side, e.player);
        char buf[96];
        // Events count ticks from one, frames from zero.
        const int tick = e.tick > 0 ? e.tick - 1 : 0;
        // The event name does three jobs in the page: it is the style class of the list entry, the
        // key into KINDS for the label, and the word 'goal' that the score counts. Renaming an
        // event therefore means changing the script too.
        std::snprintf(buf, sizeof(buf), "%s[%d,%d,\"%s\",%d,%d,", first ? "" : ",", tick, e.clock,
                      MatchEventName(e.kind), e.side, p ? p->number : 0);
        json += buf;
        // The name is added outside the buffer, since it can have any length and needs escaping.
        json += ReplayHtml::JsonString(p ? p->name : std::string());
        json += ']';
        first = false;
    }
    json += "]}";
    page += json;

    page += kPageFrames;
    const std::string packed = ReplayHtml::PackFrames(rec);
    // Base64 adds a third: 1000 ticks of 132 bytes are 132000 bytes and become 176000 characters.
    const std::string b64 = ReplayHtml::Base64(reinterpret_cast<const unsigned char*>(packed.data()), packed.size());
    // Lines of a readable length keep editors and diff tools happy with the file.
    constexpr size_t kLine = 4096;
    // Room for the digits and one line break per line, plus an allowance for the rest. It only
    // saves reallocations; the string still grows when more is needed.
    page.reserve(page.size() + b64.size() + b64.size() / kLine + 8192);
    // append stops at the end of b64, so the last line may be shorter: 10000 characters make lines
    // of 4096, 4096 and 1808. The script strips all white space before decoding. Without frames no
    // line is written.
    for (size_t i = 0; i < b64.size(); i += kLine) {
        page += '\n';
        page.append(b64, i, kLine);
    }
    page += '\n';
    page += kPageScript;
    return page;
}

// Returns false with a message in *error when the file cannot be opened or fully written. error
// must not be null, and it is left untouched on success.
bool WriteReplayHtml(const std::string& path, const MatchSettings& settings, const CMatchRecording& recording,
                     const MatchLook& look, std::string* error)
{
    const std::string page = MakeReplayHtml(settings, recording, look);
    // Binary mode keeps the line breaks as they are on Windows too. Opening empties a file that
    // already exists at this path, so after a failed write its former content is gone.
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        *error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    // The file is closed even after a short write, so the handle is released either way. The
    // result of fclose counts as well: the last buffered bytes may reach the disk only then, and a
    // full disk can show up there first.
    const bool written = std::fwrite(page.data(), 1, page.size(), f) == page.size();
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed) {
        *error = "cannot write " + path;
        return false;
    }
    return true;
}
