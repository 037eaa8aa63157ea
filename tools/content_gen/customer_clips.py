"""The customers' body clips and controllers (content/animation/clips/Customer*.json,
content/animation/controllers/Customer.json, ScannerCarrier.json, CustomerRazor.json, CustomerTrimmer.json).

Every customer template carries the same rig of joints (see customers.py), so one set of clips
serves all six. Rotations are local Euler degrees; with this game's axes a negative X swings a
hanging limb forward, a positive Z swings a right limb out (a left limb out is negative Z), and a
positive X on the spine leans the body forward. Positions are only keyed on the hips, around the
rig's hip height HIP_Y, and on the props' own tracks.
Run: python3 tools/content_gen/customer_clips.py
"""
import math

from common import r, write

HIP_Y = 0.95

H = "Hips"
S = H + "/Spine"
C = S + "/Chest"
NK = C + "/Neck"
HD = NK + "/Head"
MOUTH = HD + "/Mouth"


def arm(side):
    s = C + "/%sShoulder" % side
    ua = s + "/%sUpperArm" % side
    fa = ua + "/%sForearm" % side
    return s, ua, fa, fa + "/%sHand" % side


def leg(side):
    t = H + "/%sThigh" % side
    sh = t + "/%sShin" % side
    return t, sh, sh + "/%sFoot" % side


LS, LUA, LFA, LH = arm("Left")
RS, RUA, RFA, RH = arm("Right")
LT, LSH, LF = leg("Left")
RT, RSH, RF = leg("Right")

# Every joint the clips name: the templates must carry each (the content test checks it).
JOINTS = [H, S, C, NK, HD, MOUTH, LS, LUA, LFA, LH, RS, RUA, RFA, RH, LT, LSH, LF, RT, RSH, RF]


class Clip:
    def __init__(self, name, length, loop):
        self.name, self.length, self.loop = name, length, loop
        self.tracks = {}
        self.events = []

    def rot(self, path, fn, n=None, keys=None):
        self._channel(path, "rotation", fn, n, keys)

    def pos(self, path, fn, n=None, keys=None):
        self._channel(path, "position", fn, n, keys)

    def scale(self, path, fn, n=None, keys=None):
        self._channel(path, "scale", fn, n, keys)

    def _channel(self, path, channel, fn, n, keys):
        """fn(t) -> [x, y, z] sampled n+1 times over the clip, or explicit keys [(t, [x, y, z])]."""
        if keys is None:
            n = n or 16
            keys = [(self.length * i / n, fn(self.length * i / n)) for i in range(n + 1)]
        self.tracks.setdefault(path, {"path": path})[channel] = [[r(t)] + r([float(v) for v in xyz])
                                                                 for t, xyz in keys]

    def event(self, time, function):
        self.events.append({"time": r(time), "function": function})

    def doc(self):
        d = {"length": r(self.length)}
        if self.loop:
            d["loop"] = True
        d["tracks"] = list(self.tracks.values())
        if self.events:
            d["events"] = self.events
        return d


def wave(t, period, phase=0.0):
    return math.sin(2 * math.pi * (t / period + phase))


def smooth_keys(points):
    """[(t, xyz)] passed straight through: authored poses, interpolated by the animator."""
    return points


def pose_track(clip, path, channel, poses):
    getattr(clip, channel)(path, None, keys=smooth_keys(poses))


# ---- locomotion ---------------------------------------------------------------------------------

def walk(name, period, stride, arm_swing, bounce, elbow, lean=0.0, head_down=0.0, sway=0.0, shrug=0.0):
    c = Clip(name, period, True)
    n = 16
    T = period
    c.rot(LT, lambda t: [-stride * wave(t, T), 0, 0], n)
    c.rot(RT, lambda t: [stride * wave(t, T), 0, 0], n)
    # The knee folds while its leg swings through.
    c.rot(LSH, lambda t: [6 + stride * 0.9 * max(0.0, wave(t, T, 0.25)), 0, 0], n)
    c.rot(RSH, lambda t: [6 + stride * 0.9 * max(0.0, -wave(t, T, 0.25)), 0, 0], n)
    c.rot(LF, lambda t: [-0.4 * stride * wave(t, T, 0.1), 0, 0], n)
    c.rot(RF, lambda t: [0.4 * stride * wave(t, T, 0.1), 0, 0], n)
    c.rot(LUA, lambda t: [arm_swing * wave(t, T), 0, -6], n)
    c.rot(RUA, lambda t: [-arm_swing * wave(t, T), 0, 6], n)
    c.rot(LFA, lambda t: [-elbow - 0.3 * elbow * max(0.0, -wave(t, T)), 0, 0], n)
    c.rot(RFA, lambda t: [-elbow - 0.3 * elbow * max(0.0, wave(t, T)), 0, 0], n)
    # Lowest when the legs are spread, highest as they pass.
    c.pos(H, lambda t: [0, HIP_Y - bounce * 0.5 + bounce * 0.5 * wave(t, T / 2, 0.25), 0], n)
    c.rot(H, lambda t: [0, 6 * wave(t, T), sway * wave(t, T, 0.25)], n)
    c.rot(S, lambda t: [lean, 0, 0], 1)
    c.rot(C, lambda t: [lean * 0.5, -8 * wave(t, T), -sway * 1.4 * wave(t, T, 0.25)], n)
    c.rot(NK, lambda t: [head_down * 0.4, 0, 0], 1)
    c.rot(HD, lambda t: [head_down + 2 * wave(t, T / 2), 0, sway * 0.8 * wave(t, T, 0.25)], n)
    c.rot(LS, lambda t: [shrug, 0, 0], 1)
    c.rot(RS, lambda t: [shrug, 0, 0], 1)
    return c


def breathing_idle():
    c = Clip("CustomerBreathingIdle", 3.2, True)
    T = 3.2
    c.rot(C, lambda t: [-2 - 2 * wave(t, T), 0, 0], 8)
    c.rot(S, lambda t: [1 * wave(t, T, 0.1), 0, 0.8 * wave(t, T * 2)], 8)
    c.rot(LS, lambda t: [0, 0, 2 * wave(t, T)], 8)
    c.rot(RS, lambda t: [0, 0, -2 * wave(t, T)], 8)
    c.rot(LUA, lambda t: [2 * wave(t, T, 0.2), 0, -7], 8)
    c.rot(RUA, lambda t: [-2 * wave(t, T, 0.2), 0, 7], 8)
    c.rot(LFA, lambda t: [-12, 0, 0], 1)
    c.rot(RFA, lambda t: [-12, 0, 0], 1)
    # A slow look around, as if waiting is boring.
    c.rot(HD, None, keys=[(0, [0, 0, 0]), (0.8, [2, 12, 2]), (1.6, [0, 0, 0]), (2.4, [-3, -10, -2]), (3.2, [0, 0, 0])])
    c.pos(H, lambda t: [0, HIP_Y - 0.004 + 0.004 * wave(t, T), 0], 8)
    return c


def wave_hand():
    c = Clip("CustomerWaveHand", 1.2, True)
    T = 0.6
    c.rot(RUA, lambda t: [-15, 0, 150], 1)
    c.rot(RFA, lambda t: [-10, 0, 28 * wave(t, T)], 12)
    c.rot(RH, lambda t: [0, 0, 12 * wave(t, T, 0.15)], 12)
    c.rot(LUA, lambda t: [0, 0, -8], 1)
    c.rot(LFA, lambda t: [-15, 0, 0], 1)
    c.rot(C, lambda t: [-3, 0, -4 + 2 * wave(t, 1.2)], 8)
    c.rot(HD, lambda t: [-6, 0, 8 * wave(t, 1.2)], 8)
    c.pos(H, lambda t: [0, HIP_Y + 0.015 * abs(wave(t, 1.2)), 0], 8)
    return c


# ---- reactions ----------------------------------------------------------------------------------

def end_events(c, *functions):
    for f in functions:
        c.event(c.length - 0.02, f)


def chicken_dance():
    beat = 0.4
    c = Clip("CustomerChickenDance", 4.8, False)
    n = 48
    L = c.length

    def phase(t):
        return min(3, int(t / 1.2))

    def ua(side):
        sgn = -1 if side == "L" else 1

        def f(t):
            p = phase(t)
            if p == 0:  # beaks: hands forward, snapping
                return [-70, 0, sgn * 10]
            if p == 1:  # wings: elbows flap out
                return [-10, 0, sgn * (20 + 45 * abs(wave(t, beat * 2)))]
            if p == 2:  # tail wiggle: hands on hips
                return [10, 0, sgn * 35]
            return [-55, sgn * -25, sgn * 10]  # claps
        return f

    def fa(side):
        def f(t):
            p = phase(t)
            if p == 0:
                return [-20 - 15 * abs(wave(t, beat)), 0, 0]
            if p == 1:
                return [-140, 0, 0]
            if p == 2:
                return [-100, 0, 0]
            return [-40, 0, (1 if side == "L" else -1) * (20 + 25 * abs(wave(t, beat)))]
        return f

    c.rot(LUA, ua("L"), n)
    c.rot(RUA, ua("R"), n)
    c.rot(LFA, fa("L"), n)
    c.rot(RFA, fa("R"), n)
    c.rot(LH, lambda t: [0, 0, 30 * abs(wave(t, beat)) if phase(t) == 0 else 0], n)
    c.rot(RH, lambda t: [0, 0, -30 * abs(wave(t, beat)) if phase(t) == 0 else 0], n)
    # The head pecks on every beat; the hips dip and the knees bend with it.
    c.rot(HD, lambda t: [14 * max(0.0, wave(t, beat)), 0, 0], n)
    c.rot(NK, lambda t: [8 * max(0.0, wave(t, beat)), 0, 0], n)
    c.rot(S, lambda t: [8 if phase(t) == 2 else 0, 0, 14 * wave(t, beat) if phase(t) == 2 else 3 * wave(t, beat * 2)], n)
    c.pos(H, lambda t: [0, HIP_Y - (0.12 if phase(t) == 2 else 0.04) * abs(wave(t, beat)), 0], n)
    c.rot(H, lambda t: [0, 0, -10 * wave(t, beat) if phase(t) == 2 else 0], n)
    c.rot(LT, lambda t: [-18 * abs(wave(t, beat)) - (15 if phase(t) == 2 else 0), 0, -3], n)
    c.rot(RT, lambda t: [-18 * abs(wave(t, beat)) - (15 if phase(t) == 2 else 0), 0, 3], n)
    c.rot(LSH, lambda t: [30 * abs(wave(t, beat)) + (30 if phase(t) == 2 else 0), 0, 0], n)
    c.rot(RSH, lambda t: [30 * abs(wave(t, beat)) + (30 if phase(t) == 2 else 0), 0, 0], n)
    c.rot(LF, lambda t: [-12 * abs(wave(t, beat)) - (15 if phase(t) == 2 else 0), 0, 0], n)
    c.rot(RF, lambda t: [-12 * abs(wave(t, beat)) - (15 if phase(t) == 2 else 0), 0, 0], n)
    end_events(c, "ReturnHeadPhone", "OnReactionAnimationCompleted")
    return c


def face_lock():
    # Hands on the lock, tugging, the head shaking no.
    c = Clip("CustomerFaceLock", 3.6, False)
    n = 36
    c.rot(LUA, lambda t: [-95 + 10 * wave(t, 0.6), 0, 12], n)
    c.rot(RUA, lambda t: [-95 + 10 * wave(t, 0.6, 0.5), 0, -12], n)
    c.rot(LFA, lambda t: [-70, 0, 35], 1)
    c.rot(RFA, lambda t: [-70, 0, -35], 1)
    c.rot(HD, lambda t: [-8 + 6 * wave(t, 0.6), 28 * wave(t, 0.4), 0], n)
    c.rot(S, lambda t: [6 * wave(t, 0.6) - 4, 0, 4 * wave(t, 1.2)], n)
    c.rot(C, lambda t: [-6, 8 * wave(t, 0.8), 0], n)
    # Stamping on the spot.
    c.rot(LT, lambda t: [-30 * max(0.0, wave(t, 0.9)), 0, 0], n)
    c.rot(RT, lambda t: [-30 * max(0.0, wave(t, 0.9, 0.5)), 0, 0], n)
    c.rot(LSH, lambda t: [50 * max(0.0, wave(t, 0.9)), 0, 0], n)
    c.rot(RSH, lambda t: [50 * max(0.0, wave(t, 0.9, 0.5)), 0, 0], n)
    end_events(c, "ReturnFacelock", "OnReactionAnimationCompleted")
    return c


def horse_face():
    # A proud prance: knees high, hands as front hooves, the head tossed.
    c = Clip("CustomerHorseFace", 3.6, False)
    n = 48
    b = 0.9
    c.rot(LT, lambda t: [-65 * max(0.0, wave(t, b)), 0, 0], n)
    c.rot(RT, lambda t: [-65 * max(0.0, wave(t, b, 0.5)), 0, 0], n)
    c.rot(LSH, lambda t: [90 * max(0.0, wave(t, b)), 0, 0], n)
    c.rot(RSH, lambda t: [90 * max(0.0, wave(t, b, 0.5)), 0, 0], n)
    c.rot(LF, lambda t: [20 * max(0.0, wave(t, b)), 0, 0], n)
    c.rot(RF, lambda t: [20 * max(0.0, wave(t, b, 0.5)), 0, 0], n)
    c.rot(LUA, lambda t: [-65 + 12 * wave(t, b, 0.5), 0, -5], n)
    c.rot(RUA, lambda t: [-65 + 12 * wave(t, b), 0, 5], n)
    c.rot(LFA, lambda t: [-60, 0, 0], 1)
    c.rot(RFA, lambda t: [-60, 0, 0], 1)
    c.rot(LH, lambda t: [70, 0, 0], 1)
    c.rot(RH, lambda t: [70, 0, 0], 1)
    c.rot(HD, lambda t: [-22 + 20 * abs(wave(t, b)), 6 * wave(t, b * 2), 0], n)
    c.rot(NK, lambda t: [-10, 0, 0], 1)
    c.rot(S, lambda t: [-8, 0, 5 * wave(t, b)], n)
    c.pos(H, lambda t: [0, HIP_Y + 0.05 * abs(wave(t, b)), 0], n)
    end_events(c, "ReturnHorseFace", "OnReactionAnimationCompleted")
    return c


def drunk_meter():
    # Blowing into the meter held at the mouth, swaying; the free arm looks for balance.
    c = Clip("CustomerDrunkMeter", 3.6, False)
    n = 36
    c.rot(RUA, lambda t: [-50, 0, -22], 1)
    c.rot(RFA, lambda t: [-115, 0, 0], 1)
    c.rot(RH, lambda t: [0, 0, -20], 1)
    c.rot(LUA, lambda t: [-10 + 15 * wave(t, 1.8), 0, -25 - 20 * wave(t, 1.2)], n)
    c.rot(LFA, lambda t: [-25, 0, 0], 1)
    c.rot(S, lambda t: [4, 0, 9 * wave(t, 2.4)], n)
    c.rot(H, lambda t: [0, 0, -5 * wave(t, 2.4)], n)
    c.rot(C, lambda t: [0, 10 * wave(t, 1.8), 3 * wave(t, 1.2)], n)
    c.rot(HD, lambda t: [-4, 0, -10 * wave(t, 2.4, 0.2)], n)
    # Cheeks puff on each of three blows.
    c.scale(HD, lambda t: [1 + 0.07 * max(0.0, wave(t, 1.2)), 1, 1 + 0.07 * max(0.0, wave(t, 1.2))], n)
    c.rot(LT, lambda t: [-4 * wave(t, 2.4), 0, -4 - 4 * wave(t, 2.4)], n)
    c.rot(RT, lambda t: [4 * wave(t, 2.4), 0, 4 - 4 * wave(t, 2.4)], n)
    c.rot(LSH, lambda t: [10 + 8 * max(0.0, wave(t, 2.4)), 0, 0], n)
    c.rot(RSH, lambda t: [10 + 8 * max(0.0, -wave(t, 2.4)), 0, 0], n)
    c.pos(H, lambda t: [0.03 * wave(t, 2.4), HIP_Y - 0.02, 0], n)
    # Shared by the drunk meter and the fever check: whichever copy is worn answers.
    end_events(c, "ReturnDrunkMeter", "ReturnFeverCheck", "OnReactionAnimationCompleted")
    return c


def helmet():
    # Knock-knock on the new helmet, then a proud nod.
    c = Clip("CustomerHelmet", 3.6, False)
    n = 36
    knock = lambda t: max(0.0, wave(t, 0.45)) if t < 2.2 else 0.0
    c.rot(LUA, lambda t: [-20, 0, -140] if t < 2.2 else [0, 0, -10], n)
    c.rot(LFA, lambda t: [-10, 0, -95 - 20 * knock(t)] if t < 2.2 else [-15, 0, 0], n)
    c.rot(RUA, lambda t: [-30, 0, 130] if t < 2.2 else [-20, 0, 145], n)
    c.rot(RFA, lambda t: [-10, 0, 105 - 25 * knock(t)] if t < 2.2 else [-10, 0, -10], n)
    c.rot(RH, lambda t: [0, 0, 0] if t < 2.2 else [-40, 0, 0], 12)
    c.rot(HD, lambda t: [6 * knock(t), 0, 0] if t < 2.2 else [-15 + 15 * abs(wave(t, 0.7)), 0, 0], n)
    c.rot(S, lambda t: [0, 0, 3 * wave(t, 1.8)] if t < 2.2 else [-6, 0, 0], n)
    c.pos(H, lambda t: [0, HIP_Y + (0.03 * abs(wave(t, 0.7)) if t >= 2.2 else 0), 0], n)
    end_events(c, "ReturnHelmet", "OnReactionAnimationCompleted")
    return c


def rocket_bag():
    # On tiptoe and shaking as the bag straps on, arms out, eyes on the sky.
    c = Clip("CustomerRocketBag", 1.0, True)
    n = 20
    c.pos(H, lambda t: [0.015 * wave(t, 0.1), HIP_Y + 0.03 + 0.01 * wave(t, 0.2), 0], n)
    c.rot(LUA, lambda t: [-20, 0, -65 - 12 * wave(t, 0.25)], n)
    c.rot(RUA, lambda t: [-20, 0, 65 + 12 * wave(t, 0.25, 0.5)], n)
    c.rot(LFA, lambda t: [-30 - 15 * wave(t, 0.2), 0, 0], n)
    c.rot(RFA, lambda t: [-30 - 15 * wave(t, 0.2, 0.5), 0, 0], n)
    c.rot(HD, lambda t: [-25 + 4 * wave(t, 0.1), 8 * wave(t, 0.5), 0], n)
    c.rot(S, lambda t: [-6, 0, 3 * wave(t, 0.1)], n)
    c.rot(LF, lambda t: [35, 0, 0], 1)
    c.rot(RF, lambda t: [35, 0, 0], 1)
    c.rot(LSH, lambda t: [-8, 0, 0], 1)
    c.rot(RSH, lambda t: [-8, 0, 0], 1)
    return c


def talk():
    c = Clip("CustomerTalk", 2.0, True)
    n = 32
    c.scale(MOUTH, None, keys=[(t * 0.125, [1, 1 + (2.5 if i % 2 else 0) * (0.6 + 0.4 * ((i * 7) % 3) / 2), 1])
                               for i, t in enumerate(range(17))])
    c.rot(RUA, lambda t: [-30 + 10 * wave(t, 1.0), 0, 12], n)
    c.rot(RFA, lambda t: [-75 + 20 * wave(t, 0.5), 20 * wave(t, 1.0), 0], n)
    c.rot(RH, lambda t: [-20 * max(0.0, wave(t, 0.5)), 0, 0], n)
    c.rot(LUA, lambda t: [-8, 0, -10], 1)
    c.rot(LFA, lambda t: [-20 - 10 * max(0.0, wave(t, 2.0)), 0, 0], n)
    c.rot(HD, lambda t: [5 * wave(t, 0.5), 8 * wave(t, 2.0), 4 * wave(t, 1.0)], n)
    c.rot(C, lambda t: [0, 5 * wave(t, 2.0), 0], n)
    return c


def in_pain():
    c = Clip("CustomerInPain", 1.4, False)
    keys = lambda a, b, hold=None: [(0, a), (0.18, b), (1.0, b if hold is None else hold), (1.4, hold or b)]
    c.rot(HD, None, keys=[(0, [0, 0, 0]), (0.12, [-22, 0, 0]), (0.35, [18, 0, 8]), (1.0, [14, 0, -8]), (1.4, [10, 0, 0])])
    c.rot(S, None, keys=keys([0, 0, 0], [22, 0, 0], [16, 0, 0]))
    c.rot(C, None, keys=keys([0, 0, 0], [12, 0, 0]))
    c.rot(LUA, None, keys=keys([0, 0, -6], [-120, 0, 15]))
    c.rot(RUA, None, keys=keys([0, 0, 6], [-120, 0, -15]))
    c.rot(LFA, None, keys=keys([-10, 0, 0], [-95, 0, 20]))
    c.rot(RFA, None, keys=keys([-10, 0, 0], [-95, 0, -20]))
    c.pos(H, None, keys=keys([0, HIP_Y, 0], [0, HIP_Y - 0.1, -0.03]))
    c.rot(LT, None, keys=keys([0, 0, 0], [-25, 0, -4]))
    c.rot(RT, None, keys=keys([0, 0, 0], [-25, 0, 4]))
    c.rot(LSH, None, keys=keys([0, 0, 0], [40, 0, 0]))
    c.rot(RSH, None, keys=keys([0, 0, 0], [40, 0, 0]))
    c.rot(LF, None, keys=keys([0, 0, 0], [-15, 0, 0]))
    c.rot(RF, None, keys=keys([0, 0, 0], [-15, 0, 0]))
    end_events(c, "OnReactionAnimationCompleted")
    return c


def hit_reaction():
    # The blow comes from the front: head and chest snap back, one stagger, then upright again.
    c = Clip("CustomerHitReaction", 0.9, False)
    k = lambda a, b, c2: [(0, a), (0.1, b), (0.4, c2), (0.9, a)]
    c.rot(HD, None, keys=k([0, 0, 0], [-32, 14, 10], [-10, 5, 0]))
    c.rot(NK, None, keys=k([0, 0, 0], [-12, 0, 0], [-4, 0, 0]))
    c.rot(C, None, keys=k([0, 0, 0], [-14, 6, 0], [-6, 0, 0]))
    c.rot(S, None, keys=k([0, 0, 0], [-10, 0, 4], [-4, 0, 0]))
    c.rot(LUA, None, keys=k([0, 0, -6], [-40, 0, -45], [-10, 0, -15]))
    c.rot(RUA, None, keys=k([0, 0, 6], [-35, 0, 50], [-10, 0, 15]))
    c.rot(LFA, None, keys=k([-10, 0, 0], [-30, 0, 0], [-15, 0, 0]))
    c.rot(RFA, None, keys=k([-10, 0, 0], [-30, 0, 0], [-15, 0, 0]))
    c.pos(H, None, keys=[(0, [0, HIP_Y, 0]), (0.15, [0, HIP_Y - 0.02, -0.07]), (0.45, [0, HIP_Y - 0.01, -0.05]),
                         (0.9, [0, HIP_Y, 0])])
    c.rot(LT, None, keys=k([0, 0, 0], [-8, 0, 0], [12, 0, 0]))
    c.rot(RT, None, keys=k([0, 0, 0], [14, 0, 0], [-6, 0, 0]))
    c.rot(LSH, None, keys=k([0, 0, 0], [10, 0, 0], [5, 0, 0]))
    c.rot(RSH, None, keys=k([0, 0, 0], [20, 0, 0], [5, 0, 0]))
    return c


LYING_HIPS = [0, 0.14, -0.9]
LYING_ROT = [-88, 0, 0]


def knock_out():
    # Falls backwards (away from the guard) and stays down; the flag is let go once the customer
    # lies still, so the return to the idle pose does not knock them down a second time.
    c = Clip("CustomerKnockOut", 3.4, False)
    c.pos(H, None, keys=[(0, [0, HIP_Y, 0]), (0.15, [0, HIP_Y - 0.02, -0.08]), (0.45, [0, 0.6, -0.45]),
                         (0.75, LYING_HIPS), (0.88, [0, 0.2, -0.9]), (1.0, LYING_HIPS), (3.4, LYING_HIPS)])
    c.rot(H, None, keys=[(0, [0, 0, 0]), (0.15, [-6, 0, 0]), (0.45, [-40, 0, 4]), (0.75, LYING_ROT),
                         (0.88, [-80, 0, 0]), (1.0, LYING_ROT), (3.4, LYING_ROT)])
    c.rot(S, None, keys=[(0, [0, 0, 0]), (0.45, [-10, 0, 0]), (0.75, [0, 0, 0]), (3.4, [0, 0, 0])])
    c.rot(HD, None, keys=[(0, [0, 0, 0]), (0.12, [-35, 0, 0]), (0.75, [-10, 0, 0]), (0.9, [10, 35, 0]),
                          (2.0, [5, 40, 0]), (2.6, [5, 25, 0]), (3.4, [5, 35, 0])])
    c.rot(LUA, None, keys=[(0, [0, 0, -6]), (0.3, [-60, 0, -40]), (0.8, [-10, 0, -80]), (3.4, [-10, 0, -85])])
    c.rot(RUA, None, keys=[(0, [0, 0, 6]), (0.3, [-60, 0, 40]), (0.8, [-20, 0, 75]), (3.4, [-20, 0, 80])])
    c.rot(LFA, None, keys=[(0, [-10, 0, 0]), (0.5, [-40, 0, 0]), (0.9, [-5, 0, 0]), (3.4, [-5, 0, 0])])
    c.rot(RFA, None, keys=[(0, [-10, 0, 0]), (0.5, [-40, 0, 0]), (0.9, [-30, 0, -20]), (3.4, [-30, 0, -20])])
    c.rot(LT, None, keys=[(0, [0, 0, 0]), (0.45, [-50, 0, 0]), (0.8, [-20, 0, -8]), (3.4, [-20, 0, -8])])
    c.rot(RT, None, keys=[(0, [0, 0, 0]), (0.45, [-40, 0, 0]), (0.8, [-5, 0, 10]), (3.4, [-5, 0, 10])])
    c.rot(LSH, None, keys=[(0, [0, 0, 0]), (0.45, [80, 0, 0]), (0.8, [40, 0, 0]), (3.4, [40, 0, 0])])
    c.rot(RSH, None, keys=[(0, [0, 0, 0]), (0.45, [70, 0, 0]), (0.8, [8, 0, 0]), (3.4, [8, 0, 0])])
    c.event(3.1, "KnockOutBoolOn")
    return c


def get_up():
    c = Clip("CustomerGetUp", 1.5, False)
    c.pos(H, None, keys=[(0, LYING_HIPS), (0.5, [0, 0.32, -0.75]), (1.0, [0, 0.62, -0.3]), (1.5, [0, HIP_Y, 0])])
    c.rot(H, None, keys=[(0, LYING_ROT), (0.5, [-35, 0, 0]), (1.0, [15, 0, 0]), (1.5, [0, 0, 0])])
    c.rot(S, None, keys=[(0, [0, 0, 0]), (0.5, [20, 0, 0]), (1.0, [15, 0, 0]), (1.5, [0, 0, 0])])
    c.rot(HD, None, keys=[(0, [5, 35, 0]), (0.6, [10, 10, 0]), (1.1, [-5, -10, 0]), (1.5, [0, 0, 0])])
    c.rot(LT, None, keys=[(0, [-20, 0, -8]), (0.5, [-95, 0, -5]), (1.0, [-80, 0, 0]), (1.5, [0, 0, 0])])
    c.rot(RT, None, keys=[(0, [-5, 0, 10]), (0.5, [-95, 0, 5]), (1.0, [-80, 0, 0]), (1.5, [0, 0, 0])])
    c.rot(LSH, None, keys=[(0, [40, 0, 0]), (0.5, [120, 0, 0]), (1.0, [90, 0, 0]), (1.5, [0, 0, 0])])
    c.rot(RSH, None, keys=[(0, [8, 0, 0]), (0.5, [120, 0, 0]), (1.0, [90, 0, 0]), (1.5, [0, 0, 0])])
    c.rot(LF, None, keys=[(0, [0, 0, 0]), (0.5, [-25, 0, 0]), (1.0, [-10, 0, 0]), (1.5, [0, 0, 0])])
    c.rot(RF, None, keys=[(0, [0, 0, 0]), (0.5, [-25, 0, 0]), (1.0, [-10, 0, 0]), (1.5, [0, 0, 0])])
    c.rot(LUA, None, keys=[(0, [-10, 0, -85]), (0.5, [30, 0, -25]), (1.0, [-40, 0, -10]), (1.5, [0, 0, -6])])
    c.rot(RUA, None, keys=[(0, [-20, 0, 80]), (0.5, [30, 0, 25]), (1.0, [-40, 0, 10]), (1.5, [0, 0, 6])])
    c.rot(LFA, None, keys=[(0, [-5, 0, 0]), (0.5, [-20, 0, 0]), (1.5, [-10, 0, 0])])
    c.rot(RFA, None, keys=[(0, [-30, 0, -20]), (0.5, [-20, 0, 0]), (1.5, [-10, 0, 0])])
    return c


# ---- props --------------------------------------------------------------------------------------

def scanning(top, bottom, half_width, front):
    """The scanner carrier (the customer's maxPosition) sweeps the front of the body: down the
    right side, up the left, a pass over the arms, and back to where it started."""
    c = Clip("CustomerScanning", 9.6, False)
    x, y0, y1, z = half_width, bottom, top, front
    c.pos("", None, keys=[(0, [x, y1, z]), (2.2, [x, y0, z]), (2.8, [-x, y0, z]), (5.0, [-x, y1, z]),
                          (6.2, [-x - 0.15, (y0 + y1) * 0.6, z]), (7.6, [x + 0.15, (y0 + y1) * 0.6, z]),
                          (9.6, [x, y1, z])])
    # Back at the top: the scanner goes back to the table.
    c.event(9.6, "StopScannerInChildObjects")
    return c


def razor_sweep(rest):
    c = Clip("CustomerRazorSweep", 1.2, True)
    x, y, z = rest
    c.pos("", None, keys=[(0, [x, y, z + 0.06]), (0.3, [x - 0.06, y + 0.01, z - 0.04]), (0.6, [x, y, z - 0.12]),
                          (0.9, [x + 0.06, y + 0.01, z - 0.04]), (1.2, [x, y, z + 0.06])])
    c.rot("", None, keys=[(0, [-20, 0, 0]), (0.3, [0, 0, 15]), (0.6, [20, 0, 0]), (0.9, [0, 0, -15]), (1.2, [-20, 0, 0])])
    return c


def trimmer_sweep(rest):
    c = Clip("CustomerTrimmerSweep", 0.8, True)
    x, y, z = rest
    c.pos("", None, keys=[(0, [x - 0.06, y, z]), (0.2, [x - 0.03, y + 0.008, z]), (0.4, [x + 0.06, y, z]),
                          (0.6, [x + 0.03, y + 0.008, z]), (0.8, [x - 0.06, y, z])])
    c.rot("", None, keys=[(0, [0, 0, -8]), (0.4, [0, 0, 8]), (0.8, [0, 0, -8])])
    return c


# ---- controllers --------------------------------------------------------------------------------

STATES = [
    ("Breathing Idle", "CustomerBreathingIdle"),
    ("Walking (In-Place)", "CustomerWalk"),
    ("Happy Walk", "CustomerHappyWalk"),
    ("Sad Walk (In-Place)", "CustomerSadWalk"),
    ("Wave_Hand1", "CustomerWaveHand"),
    ("Chicken Dance", "CustomerChickenDance"),
    ("FaceLock", "CustomerFaceLock"),
    ("HorseFace", "CustomerHorseFace"),
    ("DrunkMeter", "CustomerDrunkMeter"),
    ("Helmet", "CustomerHelmet"),
    ("RocketBag", "CustomerRocketBag"),
    ("Talk", "CustomerTalk"),
    ("InPain", "CustomerInPain"),
    ("HitReaction_Forward", "CustomerHitReaction"),
    ("Knocked Out", "CustomerKnockOut"),
    ("Getting Up", "CustomerGetUp"),
]

# Reactions that end by themselves settle back into the idle pose; the return operations their
# end events call play the idle state too, so either way the customer is ready again.
BACK_TO_IDLE = ["Chicken Dance", "FaceLock", "HorseFace", "DrunkMeter", "Helmet", "InPain", "HitReaction_Forward",
                "Getting Up"]


def customer_controller():
    transitions = [
        {"from": "Any", "to": "Knocked Out", "conditions": [{"parameter": "KnockOut", "mode": "If"}], "duration": 0.05},
        {"from": "Any", "to": "HitReaction_Forward", "conditions": [{"parameter": "Hit", "mode": "If"}],
         "duration": 0.05},
        # Down until the flag is gone and the fall has played out.
        {"from": "Knocked Out", "to": "Getting Up", "conditions": [{"parameter": "KnockOut", "mode": "IfNot"}],
         "hasExitTime": True, "exitTime": 1, "duration": 0.2},
    ]
    for s in BACK_TO_IDLE:
        transitions.append({"from": s, "to": "Breathing Idle", "hasExitTime": True, "exitTime": 1, "duration": 0.25})
    return {
        "name": "Customer",
        "parameters": [{"name": "KnockOut", "type": "Bool", "default": False},
                       {"name": "Hit", "type": "Bool", "default": False}],
        "defaultState": "Breathing Idle",
        "states": [{"name": n, "clip": c} for n, c in STATES],
        "transitions": transitions,
    }


def prop_controller(name, state, clip):
    # Starts idle (no clip: the bind pose) until the game plays the prop's one state.
    return {"name": name, "defaultState": "Idle", "states": [{"name": "Idle"}, {"name": state, "clip": clip}],
            "transitions": []}


# Where the props rest on the rig (customers.py places them there; the sweeps start from them).
SCAN_TOP, SCAN_BOTTOM, SCAN_HALF_WIDTH, SCAN_FRONT = 1.78, 0.12, 0.28, 0.42
RAZOR_REST = [0.0, 0.3, 0.04]      # local to the head joint, just above the scalp
TRIMMER_REST = [0.0, 0.17, 0.17]   # local to the head joint, in front of the brows


def main():
    clips = [
        breathing_idle(),
        walk("CustomerWalk", 1.0, 24, 20, 0.035, 14),
        walk("CustomerHappyWalk", 0.8, 30, 38, 0.08, 55, lean=-4, head_down=-8, sway=6),
        walk("CustomerSadWalk", 1.4, 13, 7, 0.015, 6, lean=16, head_down=24, shrug=8),
        wave_hand(), chicken_dance(), face_lock(), horse_face(), drunk_meter(), helmet(), rocket_bag(), talk(),
        in_pain(), hit_reaction(), knock_out(), get_up(),
        scanning(SCAN_TOP, SCAN_BOTTOM, SCAN_HALF_WIDTH, SCAN_FRONT),
        razor_sweep(RAZOR_REST), trimmer_sweep(TRIMMER_REST),
    ]
    for c in clips:
        write("animation/clips/%s.json" % c.name, c.doc())
    write("animation/controllers/Customer.json", customer_controller())
    write("animation/controllers/ScannerCarrier.json", prop_controller("ScannerCarrier", "Scanning", "CustomerScanning"))
    write("animation/controllers/CustomerRazor.json", prop_controller("CustomerRazor", "RazorAnimation",
                                                                      "CustomerRazorSweep"))
    write("animation/controllers/CustomerTrimmer.json", prop_controller("CustomerTrimmer", "TrimmerAnimation",
                                                                        "CustomerTrimmerSweep"))


if __name__ == "__main__":
    main()
