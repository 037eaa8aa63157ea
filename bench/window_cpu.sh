#!/usr/bin/env bash
# Cores a 10-s window run uses (user + system CPU over wall time), with drawing capped at the
# display's rate: the opening cutscene of the gameplay scene at 1280x720 on its own Xvfb.
#
#   bench/window_cpu.sh build/velvetrope [ROUNDS] [FLOOR]
#
# With FLOOR (a floor program built from floor.cpp: one screen of flat shapes plus a UI on the same
# rasteriser), each round also times it for 600 frames and prints the cores it would use drawing
# as many frames a second as the game did: the figure a loaded machine moves the same way, so
# the ratio holds where the cores alone do not. Prints one line per round, then the medians.
set -u
game=${1:?usage: window_cpu.sh GAME [ROUNDS] [FLOOR]}
rounds=${2:-5}
floor=${3:-}
command -v Xvfb >/dev/null || { echo "window_cpu: needs Xvfb" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
disp=:$((600 + RANDOM % 300))
Xvfb "$disp" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$tmp"' EXIT
sleep 1

cores() {  # wall user sys -> cores
    python3 -c "import sys; e,u,s=map(float,sys.argv[1:]); print(f'{(u+s)/e:.2f}')" "$@"
}

for r in $(seq "$rounds"); do
    rm -rf "$tmp/data"
    DISPLAY=$disp /usr/bin/time -f "%e %U %S" -o "$tmp/t" "$game" --scene 2 --width 1280 --height 720 \
        --no-vsync --seconds 10 --data-dir "$tmp/data" >"$tmp/out" 2>&1
    read -r e u s <"$tmp/t"
    frames=$(grep -o 'ran [0-9]* frames' "$tmp/out" | grep -o '[0-9]*')
    line="round=$r game_cores=$(cores "$e" "$u" "$s") frames=${frames:-?} wall_s=$e"
    if [ -n "$floor" ] && [ -n "$frames" ]; then
        DISPLAY=$disp LP_NUM_THREADS=2 /usr/bin/time -f "%U %S" -o "$tmp/f" "$floor" --mode d --frames 600 \
            >/dev/null 2>&1
        read -r fu fs <"$tmp/f"
        floorCores=$(python3 -c "import sys; u,s,n,w=map(float,sys.argv[1:]); print(f'{(u+s)/600*n/w:.2f}')" \
            "$fu" "$fs" "$frames" "$e")
        line="$line floor_cores_at_same_rate=$floorCores ratio=$(python3 -c \
            "import sys; g,f=map(float,sys.argv[1:]); print(f'{g/f:.2f}')" "$(cores "$e" "$u" "$s")" "$floorCores")"
    fi
    echo "$line" | tee -a "$tmp/rounds"
done
python3 - "$tmp/rounds" <<'EOF'
import statistics, sys
rows = [dict(kv.split("=") for kv in l.split()) for l in open(sys.argv[1])]
def med(key):
    vals = [float(r[key]) for r in rows if key in r and r[key] != "?"]
    return f"{statistics.median(vals):.2f}" if vals else "-"
print(f"median game_cores={med('game_cores')} floor_cores_at_same_rate={med('floor_cores_at_same_rate')} "
      f"ratio={med('ratio')}")
EOF
