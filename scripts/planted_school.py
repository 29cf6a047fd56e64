#!/usr/bin/env python3
"""Writes a school import file with a known complete timetable, for measuring zavonte-cli generate.

A timetable is planted first, in the shapes of one mode, over classes of five days and six slots (each class uses
five of them); the loads, the teachers' unavailable slots (a third of their free times) and the series' slots are
then taken from it, so that every lesson is known to fit.

Usage: planted_school.py OUT.json --mode geminada|nao-geminada|distribuida [--classes 60] [--teachers 80]
       [--seed 2026]
"""

import argparse
import json
import random

DAYS = ["SEGUNDA", "TERCA", "QUARTA", "QUINTA", "SEXTA"]
SLOTS = ["07:00 - 07:50", "07:50 - 08:40", "08:40 - 09:30", "09:50 - 10:40", "10:40 - 11:30", "11:30 - 12:20"]
SCHOOL_ROWS = 5
WEEKLY_CAP = 26


def segments(rng, length, longest):
    sizes = []
    while length > 0:
        size = min(length, 1 + rng.randrange(longest))
        sizes.append(size)
        length -= size
    return sizes


def column(day, first_row, size):
    return [(day, first_row + k) for k in range(size)]


def plant(rng, mode, first_row):
    """The items of one class, each a list of (day, row) cells."""
    items = []
    if mode == "geminada":
        for day in range(5):
            row = first_row
            for size in segments(rng, SCHOOL_ROWS, 4):
                items.append(column(day, row, size))
                row += size
    elif mode == "nao-geminada":
        for first, second in ((0, 2), (1, 3)):
            row = first_row
            for size in segments(rng, SCHOOL_ROWS, 2):
                odd = rng.randrange(4) == 0
                cells = []
                for k in range(size):
                    cells.append((first, row + k))
                    if not odd or k + 1 < size:
                        cells.append((second, row + k))
                items.append(cells)
                row += size
        row = first_row
        for size in segments(rng, SCHOOL_ROWS, 3):
            items.append(column(4, row, size))
            row += size
    else:
        blocks = []
        for day in range(5):
            row = first_row
            day_blocks = []
            for size in segments(rng, SCHOOL_ROWS, 2):
                day_blocks.append(column(day, row, size))
                row += size
            blocks.append(day_blocks)
        while True:
            open_days = [day for day in range(5) if blocks[day]]
            if not open_days:
                break
            rng.shuffle(open_days)
            cells = []
            for day in open_days[: min(len(open_days), 1 + rng.randrange(3))]:
                cells += blocks[day].pop()
            items.append(cells)
    return items


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out")
    parser.add_argument("--mode", required=True, choices=["geminada", "nao-geminada", "distribuida"])
    parser.add_argument("--classes", type=int, default=60)
    parser.add_argument("--teachers", type=int, default=80)
    parser.add_argument("--seed", type=int, default=2026)
    args = parser.parse_args()
    rng = random.Random(args.seed)

    planted = []  # (class, cells)
    for c in range(args.classes):
        planted += [(c, cells) for cells in plant(rng, args.mode, c % 2)]

    busy = [set() for _ in range(args.teachers)]
    load = [0] * args.teachers
    teacher_of = [None] * len(planted)
    order = list(range(len(planted)))
    rng.shuffle(order)
    for index in order:
        cells = planted[index][1]
        fits = [t for t in range(len(busy))
                if load[t] + len(cells) <= WEEKLY_CAP and not any(cell in busy[t] for cell in cells)]
        if not fits:
            busy.append(set())
            load.append(0)
            fits = [len(busy) - 1]
        teacher = rng.choice(fits)
        busy[teacher].update(cells)
        load[teacher] += len(cells)
        teacher_of[index] = teacher

    def teacher_name(t):
        return "PROFESSOR %03d" % (t + 1)

    per_class = {}
    for index, (c, cells) in enumerate(planted):
        per_class.setdefault(c, []).append((cells, teacher_of[index]))
    subject_count = max(len(items) for items in per_class.values())
    subjects = ["DISCIPLINA %02d" % (s + 1) for s in range(subject_count)]
    teaches = [set() for _ in busy]
    series = []
    classes = []
    for c in range(args.classes):
        items = per_class[c]
        loads = []
        slots = []
        for s, (cells, teacher) in enumerate(items):
            loads.append({"subject": subjects[s], "lessons": len(cells), "teacher": teacher_name(teacher)})
            teaches[teacher].add(subjects[s])
            slots += [{"day": DAYS[day], "slot": SLOTS[row]} for day, row in cells]
        name = "SERIE %02d" % (c + 1)
        series.append({"name": name, "course": "ENSINO MEDIO", "shift": "MATUTINO", "slots": slots, "loads": loads})
        classes.append({"name": "TURMA %02d" % (c + 1), "course": "ENSINO MEDIO", "series": name})

    teachers = []
    for t in range(len(busy)):
        if load[t] == 0:
            continue
        unavailable = [{"shift": "MATUTINO", "day": DAYS[day], "slot": SLOTS[row]}
                       for day in range(5) for row in range(len(SLOTS))
                       if (day, row) not in busy[t] and rng.randrange(3) == 0]
        teachers.append({"name": teacher_name(t), "lessons": {"MATUTINO": load[t]},
                         "subjects": sorted(teaches[t]), "unavailable": unavailable})

    school = {
        "period": 1,
        "year": 2026,
        "shifts": [{"name": "MATUTINO", "days": DAYS, "slots": SLOTS}],
        "courses": [{"name": "ENSINO MEDIO", "abbreviation": "EM"}],
        "subjects": [{"name": s, "abbreviation": "D%02d" % (i + 1)} for i, s in enumerate(subjects)],
        "teachers": teachers,
        "series": series,
        "classes": classes,
    }
    with open(args.out, "w", encoding="utf-8") as out:
        json.dump(school, out, ensure_ascii=False, indent=1)
    lessons = sum(len(cells) for _, cells in planted)
    print("Wrote %s: %d classes, %d lessons, %d teachers, %s" % (args.out, args.classes, lessons, len(teachers),
                                                                  args.mode))


if __name__ == "__main__":
    main()
