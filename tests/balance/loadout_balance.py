#!/usr/bin/env python3
"""The loadout's balance: solo levels played by the autopilot with the weapon a player can afford by then,
eight seeds each, as scenarios through `moxie run` (not part of ctest; it takes about a quarter of a minute).

    tests/balance/loadout_balance.py build/dev/app/moxie OUT_DIR [LEVEL:WEAPON ...]

The default plan gives each level the best weapon the coins of the levels before it buy (a fresh profile's
1000 plus what `moxie sweep` shows each level pays with the starting pistol, a lower bound): by level 11 about
19 000 coins, by 21 about 42 000, from 31 on more than the dearest weapon. Times are simulated seconds from
the start of the scenario (the menu takes under a second) to the completion screen, median of the wins.
"""
import os
import re
import statistics
import subprocess
import sys

MOXIE = sys.argv[1]
OUT = sys.argv[2]
PLAN = [(1, 1), (11, 6), (21, 7), (31, 9), (41, 9), (51, 9), (61, 9), (71, 9), (81, 9), (91, 9)]
if len(sys.argv) > 3:
    PLAN = [tuple(map(int, p.split(':'))) for p in sys.argv[3:]]
KEYS = ["Pistol_1", "isRifle", "isSMG", "isShotgun", "isSniper", "isRPG", "isRifle_2", "isSMG_2", "isShotgun_2", "isMinigun"]
NAMES = ["Viper Pistol", "Ranger Rifle", "Hornet SMG", "Brute Shotgun", "Longshot Sniper", "Thunder RPG", "Warden Battle Rifle", "Wasp SMG", "Reaper Shotgun", "Storm Minigun"]
os.makedirs(OUT, exist_ok=True)
files = []
for level, w in PLAN:
    for seed in range(1, 9):
        p = os.path.join(OUT, f"L{level:03d}_w{w}_s{seed}.txt")
        open(p, "w").write(f"""seed {seed}
profile fresh
time-limit 900s
pref set int LevelCount {level - 1}
pref set int {KEYS[w]} 1
load MM
wait 0.2s
press "Play"
press "Play"
expect field MMStatsHolder.selectedLevelID == {level - 1}
press "Play"
expect field GameManagerScript.totalInLevelEnemy > 0 within 10s
frames 2
press /Canvas/PlayerUI/Inventory/W{w}
expect field /Player EquipSlots.current == {w}
autoplay on
expect shown /Canvas/Complete within 600s
""")
        files.append(p)
r = subprocess.run([MOXIE, "run", "-j", "5", *files], capture_output=True, text=True)
res = {}
for line in r.stdout.splitlines():
    m = re.match(r"^(ok|FAIL)\s+\S*L(\d+)_w(\d+)_s(\d+)\.txt(?: \((\d+) frames, ([\d.]+)s\))?", line)
    if m:
        key = (int(m.group(2)), int(m.group(3)))
        res.setdefault(key, []).append((m.group(1) == "ok", float(m.group(6)) if m.group(6) else None))
print(f"{'level':>5}  {'weapon':<20} {'wins':>5}  {'median s (won)':>14}")
for (level, w) in PLAN:
    runs = res.get((level, w), [])
    wins = sum(1 for ok, _ in runs if ok)
    times = [t for ok, t in runs if ok and t]
    med = f"{statistics.median(times):.1f}" if times else "-"
    print(f"{level:>5}  {NAMES[w]:<20} {wins:>3}/{len(runs)}  {med:>14}")
