#!/usr/bin/env python3
"""Writes assets/scenes/bermain_1.json, game 1: the clothing picture quiz.

Run it from anywhere after changing a question or a learning card: python3 tools/scenes/bermain_1.py
The quiz asks only what the learning scene teaches: each question is a costume card of the
learning scene's clothing topic (tools/scenes/belajar.py), asked by the province its card names,
with two costumes from other islands beside it.
"""
import json
import math
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from belajar import PAKAIAN  # noqa: E402
from scene_parts import (background, bands, button, pill, text, transition,  # noqa: E402
                         tutorial)

PIC = "pictures/bermain/"
CARD_PIC = "pictures/belajar/pakaian/"
ANSWER_SCALE = 0.55  # a learning card (800x600) inside its answer frame

# The island group of each province a card names: the wrong answers come from other groups, so
# that a question never hinges on telling two neighbours apart.
ISLANDS = {
    "Aceh": "Sumatera", "Sumatera Utara": "Sumatera", "Sumatera Barat": "Sumatera",
    "Sumatera Selatan": "Sumatera", "Lampung": "Sumatera", "Riau": "Sumatera",
    "Jawa": "Jawa", "Jakarta": "Jawa", "Jawa Barat": "Jawa", "Jawa Tengah": "Jawa",
    "Jawa Timur": "Jawa", "Banten": "Jawa", "Yogyakarta": "Jawa",
    "Bali": "Nusa Tenggara", "Nusa Tenggara Barat": "Nusa Tenggara",
    "Nusa Tenggara Timur": "Nusa Tenggara",
    "Kalimantan Barat": "Kalimantan", "Kalimantan Selatan": "Kalimantan",
    "Kalimantan Timur": "Kalimantan", "Kalimantan": "Kalimantan",
    "Sulawesi Selatan": "Sulawesi", "Sulawesi Utara": "Sulawesi", "Gorontalo": "Sulawesi",
    "Maluku": "Maluku dan Papua", "Papua": "Maluku dan Papua",
}

MAX_SOAL = 10
TIMER = 80
VOICES = {
    "bermain_1_judul": "Tebak Pakaian Adat",
    "bermain_1_buka": "Ayo tebak!",
    "bermain_benar": "Hebat!",
    "bermain_salah": "Ayo coba lagi",
    "bermain_hasil_0": "Tidak apa-apa. Ayo main lagi, kamu pasti bisa!",
    "bermain_hasil_1": "Bagus! Kamu dapat satu bintang.",
    "bermain_hasil_2": "Hebat! Kamu dapat dua bintang.",
    "bermain_hasil_3": "Luar biasa! Kamu dapat tiga bintang!",
}


def province(description):
    first = description.split("\n")[0]
    if not (first.startswith("Dari ") and first.endswith(".")):
        sys.exit(f"a card's description must start 'Dari <province>.', found {first!r}")
    return first[len("Dari "):-1]


def questions():
    """One question per card: its province, the card on button 1, 2 or 3 in turn, and two cards
    from two other island groups, spread over the list."""
    cards = [(file, province(description)) for file, _, description in PAKAIAN]
    for file, where in cards:
        if where not in ISLANDS:
            sys.exit(f"card {file}: no island group for {where!r}; add it to ISLANDS")
    n = len(cards)
    stride = next(k for k in (3, 5, 7, 11, 13, 1) if math.gcd(k, n) == 1)  # visits every card
    out = []
    for i, (file, where) in enumerate(cards):
        island = ISLANDS[where]
        wrong = []
        for step in range(1, n):
            other_file, other_where = cards[(i + stride * step) % n]
            other = ISLANDS[other_where]
            if other != island and all(ISLANDS[w] != other for _, w in wrong):
                wrong.append((other_file, other_where))
            if len(wrong) == 2:
                break
        if len(wrong) < 2:
            sys.exit(f"card {file}: too few costumes from other islands")
        right = i % 3
        answers = [f for f, _ in wrong]
        answers.insert(right, file)
        out.append({"where": where, "answers": answers, "right": right})
    return out


def answer_button(k, first_picture):
    n = str(k + 1)
    mark = lambda name, picture: {"name": name, "pos": [196, 146], "active": False,
                                  "image": {"picture": PIC + picture}}
    return {
        "name": "Pakaian_Button_Container_" + n, "pos": [(k - 1) * 540, 0],
        "image": {"picture": PIC + "bingkai_jawaban.svg"},
        "button": {"onClick": "User_Answer_" + "ABC"[k]},
        "children": [
            {"name": "Pakaian_Image_Container_" + n, "pos": [-4, 5],
             "scale": [ANSWER_SCALE, ANSWER_SCALE, 1], "image": {"picture": first_picture}},
            mark("Image_True_" + n, "tanda_benar.svg"),
            mark("Image_False_" + n, "tanda_salah.svg"),
        ],
    }


def board(first):
    return {
        "name": "Scene_Bermain", "scale": [0, 0, 1], "size": [1920, 1080],
        "children": [
            {"name": "Button_Back_1", "pos": [-820, 420], "size": [170, 170],
             "image": {"picture": "pictures/menu/kembali.svg"},
             "button": button("BackButtonToMainMenu", arg=1)},
            {"name": "Panel_Waktu", "pos": [515, 425], "image": {"picture": PIC + "panel_waktu.svg"},
             "children": [{"name": "Text_Timer", "pos": [36, 2], "size": [240, 90],
                           "text": text(" 01 : 20", 52, True)}]},
            {"name": "Panel_Skor", "pos": [815, 425], "image": {"picture": PIC + "panel_skor.svg"},
             "children": [{"name": "Text_Score", "pos": [36, 2], "size": [180, 90],
                           "text": text("0", 52, True)}]},
            {"name": "Transform_Box_Soal", "pos": [0, 230], "scale": [0, 0, 1],
             "image": {"picture": PIC + "kotak_soal.svg"},
             "children": [{"name": "Text_Soal", "pos": [-4, 5], "size": [1400, 110],
                           "text": text("Pakaian Adat " + first["line"], 60, True)}]},
            {"name": "Transform_Pakaian", "pos": [0, -170], "scale": [0, 0, 1],
             "children": [answer_button(k, first["pictures"][k]) for k in range(3)]},
        ],
    }


def results():
    star = lambda k, x, y: {"name": f"Bintang_{k}", "pos": [x, y],
                            "image": {"picture": PIC + "bintang_mati.svg"}}
    return {
        "name": "Scene_EndGame", "pos": [0, -20], "scale": [0, 0, 0],
        "image": {"picture": PIC + "panel_hasil.svg"},
        "children": [
            star(1, -230, 290), star(2, 0, 308), star(3, 230, 290),
            {"name": "avatarHasilBermain", "pos": [-300, -40],
             "image": {"picture": PIC + "avatar_0.svg"}},
            {"name": "Tulisan_Skor", "pos": [250, 90], "size": [420, 80],
             "text": text("Skor", 48, True)},
            {"name": "Text_Score2", "pos": [250, -40], "size": [420, 150],
             "text": text("0", 120, True)},
            {"name": "Button_Back_2", "pos": [-130, -300], "size": [180, 180],
             "image": {"picture": "pictures/menu/kembali.svg"},
             "button": button("BackButtonToMainMenu", arg=2)},
            {"name": "Button_Restart", "pos": [130, -300],
             "image": {"picture": PIC + "tombol_ulang.svg"}, "button": button("RestartButton")},
        ],
    }


def build():
    qs = questions()
    clips = {"musik_bermain": {"sound": "musik_bermain"}, "klik": {"sound": "klik"},
             "benar": {"sound": "benar"}, "salah": {"sound": "salah"},
             "bintang": {"sound": "bintang"}}
    clips.update({name: {"say": words} for name, words in VOICES.items()})
    fields = {"questions": [], "Image_Answer_1": [], "Image_Answer_2": [], "Image_Answer_3": [],
              "Text_Pakaian_Soal": [], "Sound_Pakaian": []}
    for i, q in enumerate(qs):
        clip = f"bermain_1_soal_{i}"
        clips[clip] = {"say": f"Mana pakaian adat dari {q['where']}?"}
        fields["questions"].append({key: q["right"] == k
                                    for k, key in enumerate(("Answer_A", "Answer_B", "Answer_C"))})
        for k in range(3):
            fields[f"Image_Answer_{k + 1}"].append(f"{CARD_PIC}{q['answers'][k]}.svg")
        fields["Text_Pakaian_Soal"].append("dari " + q["where"])
        fields["Sound_Pakaian"].append(clip)
    first = {"line": fields["Text_Pakaian_Soal"][0],
             "pictures": [fields[f"Image_Answer_{k}"][0] for k in (1, 2, 3)]}

    tutorial_node = tutorial("tutorialBermain", "Tutorial", [
        {"name": "Tutorial_Judul", "pos": [-4, 330], "size": [1200, 100],
         "text": text("Cara Bermain", 72, True)},
        {"name": "Tutorial_Gambar", "pos": [-4, 75],
         "image": {"picture": PIC + "tutorial_bermain.svg"}},
        {"name": "Tutorial_Petunjuk", "pos": [-4, -185], "size": [1200, 70],
         "text": text("Dengarkan soalnya, lalu sentuh gambar yang benar.", 44, True)},
        pill("Tutorial_Tutup", [-4, -318], "CloseTutorial", "Ayo main!"),
    ])
    nodes = [
        {"name": "BGM", "sound": {"clip": "musik_bermain", "loop": True, "volume": 0.4}},
        {"name": "Sound_Judul", "sound": {"clip": "bermain_1_judul"}},
        {"name": "Sound_Container_1", "sound": {"clip": "bermain_1_buka"}},
        {"name": "Sound_Container_2", "sound": {}},
        {"name": "Sound_True_Effect", "sound": {"clip": "benar"}},
        {"name": "Sound_True", "sound": {"clip": "bermain_benar"}},
        {"name": "Sound_False_Effect", "sound": {"clip": "salah"}},
        {"name": "Sound_False", "sound": {"clip": "bermain_salah"}},
        {"name": "Sound_Star", "sound": {"clip": "bintang"}},
        {"name": "Sound_Win", "sound": {}},
        background(),
        board(first),
        {"name": "HOLDER", "active": False, "cover": True, "size": [2560, 1440]},
        results(),
        tutorial_node,
        *bands(),
        transition(),
    ]
    same_name = ["Scene_Bermain", "Scene_EndGame", "BGM", "Sound_Judul", "Sound_Star", "Sound_Win",
                 "Text_Timer", "Text_Score", "Text_Score2", "tutorialBermain", "transition",
                 "Button_Back_1", "Button_Back_2", "Button_Restart", "HOLDER",
                 "avatarHasilBermain", "Text_Soal", "Transform_Pakaian", "Transform_Box_Soal",
                 "Sound_True_Effect", "Sound_True", "Sound_False_Effect", "Sound_False",
                 "Sound_Container_1", "Sound_Container_2"]
    for k in (1, 2, 3):
        same_name += [f"Pakaian_Button_Container_{k}", f"Pakaian_Image_Container_{k}"]
    fields.update({f: f for f in same_name})
    fields.update({
        "Timer": TIMER, "maxSoal": MAX_SOAL,
        "avatarList": [f"{PIC}avatar_{k}.svg" for k in range(4)],
        "soundHasilBermain": [f"bermain_hasil_{k}" for k in range(4)],
        "starHasilBermain": [f"Bintang_{k}" for k in (1, 2, 3)],
        "starList": [PIC + "bintang_mati.svg", PIC + "bintang_nyala.svg"],
        "Image_True": [f"Image_True_{k}" for k in (1, 2, 3)],
        "Image_False": [f"Image_False_{k}" for k in (1, 2, 3)],
    })
    return {"clips": clips, "nodes": nodes, "controller": {"class": "Bermain_1", "fields": fields}}


def main():
    root = pathlib.Path(__file__).resolve().parents[2]
    out = root / "assets" / "scenes" / "bermain_1.json"
    out.write_text(json.dumps(build(), ensure_ascii=False, indent=1) + "\n", encoding="utf-8")
    print(f"wrote {out}")


if __name__ == "__main__":
    main()
