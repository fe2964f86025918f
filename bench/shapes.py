#!/usr/bin/env python3
"""Writes the corpus of answer shapes that bench/run.sh serves with `sn-sandbox --large-file`.

    ./bench/shapes.py OUT-DIR [BYTES]     (default 13000000 bytes a shape)

Each shape is an answer as a Sonaris-like service would send it, none tuned to sn's code. The
seed is fixed, so every run writes the same bytes. The sandbox's own track list is the sixth
shape of the corpus in spirit: it is served with --large-bytes and not written here.

  metrics    long decimals: up to 17 significant digits, negatives, exponents (1e-7, 6.02e23)
  text       strings with \\uXXXX escapes, as writers that emit ASCII only send them, escaped
             quotes and backslashes, surrogate pairs
  irregular  optional members, nulls, empty and varying arrays, objects two and three deep
  series     long arrays of [timestamp, value] pairs
"""
import json
import random
import sys

SEED = 35
WORDS = ("velde", "tomas", "north", "river", "static", "glass", "bloom", "sound", "echo",
         "drift", "night", "crown", "amber", "sea", "ghost", "lights", "paper", "heart")
ACCENTED = ("Beyoncé", "Sigur Rós", "Motörhead", "Röyksopp", "Mañana", "Ça plane", "Ærø",
            "Dvořák", "Łódź", "Ψυχή", "Чайковский", "東京", "서울", "مرحبا", "שלום")
SYMBOLS = ("🎵", "🎸", "🔥", "💿", "🎧", "𝄞", "😀")
COUNTRIES = ("US", "GB", "DE", "FR", "SE", "JP", "BR", "NO", "KR")


def long_decimal(rng):
    """A value as a float-writing service prints it: shortest round trip, often 17 digits."""
    kind = rng.random()
    if kind < 0.55:
        value = rng.uniform(-1, 1) * 10 ** rng.randint(-3, 6)
    elif kind < 0.7:
        value = rng.random() / 3
    elif kind < 0.8:
        return rng.choice(("1e-7", "6.02e23", "-2.5e-12", "1.7976931348623157e308", "5e-324",
                           "-0", "0.1", "3.0E+8", "1E2"))
    elif kind < 0.9:
        value = rng.uniform(1, 10) * 10.0 ** rng.randint(-30, 30)
    else:
        return str(rng.randint(-(2 ** 53), 2 ** 53))
    return repr(value)


def write_list(out, size, item, count=True):
    """Writes {"obj":[...]} with items item(i) for i = 1, 2, ... until out holds size bytes,
    and the count of them after the list unless count is false."""
    out.write('{"obj":[')
    i = 0
    while out.tell() < size:
        if i:
            out.write(",")
        i += 1
        out.write(item(i))
    out.write('],"count":%d}' % i if count else "]}")


def metrics(rng, out, size):
    names = ("streams", "listeners", "skip_rate", "save_rate", "popularity", "growth", "churn")

    def item(i):
        values = ",".join('"%s":%s' % (name, long_decimal(rng)) for name in
                          rng.sample(names, rng.randint(3, len(names))))
        return '{"id":%d,"date":"2026-%02d-%02d",%s,"ratio":%s}' % (
            1000000 + i, rng.randint(1, 12), rng.randint(1, 28), values, long_decimal(rng))
    write_list(out, size, item)


def phrase(rng):
    parts = []
    for _ in range(rng.randint(2, 7)):
        pick = rng.random()
        if pick < 0.45:
            parts.append(rng.choice(WORDS).capitalize())
        elif pick < 0.8:
            parts.append(rng.choice(ACCENTED))
        elif pick < 0.9:
            parts.append(rng.choice(SYMBOLS))
        elif pick < 0.95:
            parts.append('"%s"' % rng.choice(WORDS))
        else:
            parts.append("AC\\DC" if rng.random() < 0.5 else "path\\to\\file\n")
    return " ".join(parts)


def text(rng, out, size):
    def item(i):
        return json.dumps({"id": 2000000 + i, "title": phrase(rng), "artist": phrase(rng),
                           "lyrics": "\n".join(phrase(rng) for _ in range(rng.randint(1, 4))),
                           "tags": [phrase(rng) for _ in range(rng.randint(0, 3))],
                           "country": rng.choice(COUNTRIES)},
                          ensure_ascii=True, separators=(",", ":"))
    write_list(out, size, item)


def irregular_value(rng, depth):
    pick = rng.random()
    if depth < 3 and pick < 0.25:
        return {rng.choice(WORDS): irregular_value(rng, depth + 1)
                for _ in range(rng.randint(0, 4))}
    if depth < 3 and pick < 0.4:
        return [irregular_value(rng, depth + 1) for _ in range(rng.choice((0, 0, 1, 2, 5, 9)))]
    if pick < 0.55:
        return None
    if pick < 0.65:
        return rng.random() < 0.5
    if pick < 0.8:
        return rng.randint(-1000, 10 ** 9)
    if pick < 0.9:
        return round(rng.uniform(0, 100), rng.randint(0, 4))
    return rng.choice(WORDS) + " " + rng.choice(ACCENTED)


def irregular(rng, out, size):
    def item(i):
        track = {"id": 3000000 + i, "name": rng.choice(WORDS) + " " + rng.choice(WORDS)}
        for member in ("isrc", "album", "genre", "label", "released", "explicit"):
            if rng.random() < 0.6:
                track[member] = irregular_value(rng, 2)
        if rng.random() < 0.7:
            track["stats"] = {"plays": rng.randint(0, 10 ** 7),
                             "charts": [{"country": rng.choice(COUNTRIES),
                                         "rank": rng.choice((None, rng.randint(1, 200)))}
                                        for _ in range(rng.choice((0, 1, 3, 8)))],
                             "peak": None if rng.random() < 0.3 else {"rank": rng.randint(1, 50),
                                                                      "week": rng.randint(1, 52)}}
        track["artists"] = [{"id": rng.randint(1, 10 ** 6), "name": rng.choice(ACCENTED)}
                           for _ in range(rng.randint(0, 4))]
        if rng.random() < 0.5:
            track["extra"] = irregular_value(rng, 1)
        return json.dumps(track, ensure_ascii=False, separators=(",", ":"))
    write_list(out, size, item)


def series(rng, out, size):
    clock = [1735689600]  # the hour of the last point, which the next item goes on from

    def item(_):
        level = rng.uniform(100, 10 ** 6)
        points = []
        for _ in range(rng.randint(200, 2000)):
            clock[0] += 3600
            level *= rng.uniform(0.97, 1.03)
            value = int(level) if rng.random() < 0.5 else round(level, rng.randint(1, 6))
            points.append("[%d,%s]" % (clock[0], value))
        return '{"metric":"%s","country":"%s","points":[%s]}' % (
            rng.choice(("streams", "listeners", "followers")), rng.choice(COUNTRIES),
            ",".join(points))
    write_list(out, size, item, count=False)


SHAPES = {"metrics": metrics, "text": text, "irregular": irregular, "series": series}


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    size = int(sys.argv[2]) if len(sys.argv) == 3 else 13000000
    for name, write in SHAPES.items():
        # Each shape has its own stream, so that changing one leaves the others' bytes alone.
        rng = random.Random("%d-%s" % (SEED, name))
        with open("%s/%s.json" % (sys.argv[1], name), "w", encoding="utf-8", newline="") as out:
            write(rng, out, size)


if __name__ == "__main__":
    main()
