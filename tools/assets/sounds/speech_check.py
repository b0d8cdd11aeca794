#!/usr/bin/python3
"""The speech check: decodes every clip of the kit's speech.txt (Classes/kit/) with
the recogniser, restricted to a grammar of the clip's word group, and checks
what a listener gets besides the word: loudness, leading silence, the slot.

Fails naming each clip that was heard as something else (and what was heard),
is too loud or quiet, starts late or overruns its slot. Letter names may miss
a few (LETTER_MIN_RIGHT): a recogniser confuses the rhyming B, D, E, V and
M, N even in clear speech.
Usage: speech_check.py ROOT [--assets DIR] [--group NAME]... [--report]
"""
import argparse, concurrent.futures as cf, os, re, subprocess, sys, tempfile

import numpy as np
from scipy.io import wavfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import build_sounds as kit  # noqa: E402

MODEL = "/usr/share/pocketsphinx/model/en-us"
# Letter names the recogniser must get right: the neural voice is held to
# more than flite's slt (the fallback), which confuses the rhyming B, D, E,
# V and M, N even for a clear listener.
LETTER_MIN_RIGHT = {"flite-slt": 20}
LETTER_MIN_RIGHT_NEURAL = 24
# The second check: a general speech-to-text model from the model hub, by
# name, at a fixed revision (openai/whisper-base as ONNX, so onnxruntime in
# the voice environment runs it), see transcribe.py.
LISTENER_MODEL = "onnx-community/whisper-base"
LISTENER_REVISION = "27a07b4b52b3a4c5886134bb4320e93e1a4bbc7c"
LOUDNESS_SPREAD = 1.0  # LU either side of the speech target
MAX_LEAD = 0.020  # seconds of silence before the first sound


def words_of(text):
    """The words the recogniser should hear: lower case, no punctuation."""
    return re.sub(r"[^a-z' ]", " ", text.lower().replace("-", " ")).split()


def read_dictionary(path):
    entries = {}
    for line in open(path, encoding="utf-8"):
        parts = line.split()
        if parts:
            word = re.sub(r"\(\d+\)$", "", parts[0])
            entries.setdefault(word, []).append(" ".join(parts[1:]))
    return entries


def write_grammar(group, entries, folder, base, extra):
    """A JSGF grammar of the group's texts and a dictionary of just its words;
    words missing from both dictionaries are an error naming them."""
    phrases = sorted({" ".join(words_of(e.source)) for e in entries})
    gram = os.path.join(folder, f"{group}.gram")
    with open(gram, "w") as f:
        f.write(f"#JSGF V1.0;\ngrammar {group};\npublic <{group}> = "
                + " | ".join(f"( {p} )" for p in phrases) + " ;\n")
    missing, lines = [], []
    for w in sorted({w for p in phrases for w in p.split()}):
        prons = extra.get(w) or base.get(w)
        if not prons:
            missing.append(w)
        for i, pron in enumerate(prons or []):
            lines.append(f"{w}{'' if i == 0 else f'({i + 1})'} {pron}")
    if missing:
        raise SystemExit(f"speech check: group {group}: no pronunciation for "
                         f"{', '.join(missing)} (add it to Classes/kit/speech.dict)")
    dic = os.path.join(folder, f"{group}.dict")
    with open(dic, "w") as f:
        f.write("\n".join(lines) + "\n")
    return gram, dic


def decode(path, rate):
    raw = subprocess.run(["ffmpeg", "-nostdin", "-v", "error", "-i", path,
                          "-f", "s16le", "-ac", "1", "-ar", str(rate), "-"],
                         capture_output=True, check=True).stdout
    return np.frombuffer(raw, np.int16)


def recognise(path, gram, dic, tmp):
    wav = os.path.join(tmp, "16k.wav")
    wavfile.write(wav, 16000, decode(path, 16000))
    r = subprocess.run(["pocketsphinx_continuous", "-infile", wav, "-hmm",
                        os.path.join(MODEL, "en-us"), "-jsgf", gram, "-dict", dic,
                        "-logfn", "/dev/null", "-remove_silence", "no"],
                       capture_output=True, text=True)
    if r.returncode != 0:
        raise RuntimeError(f"recogniser failed on {path}: {r.stderr.strip()[-300:]}")
    return " ".join(r.stdout.split())


def pitch_track(x, rate, lo=80, hi=450, frame=0.04, hop=0.01):
    """Autocorrelation pitch of the voiced frames (Hz)."""
    n, h = int(frame * rate), int(hop * rate)
    a, b = int(rate / hi), int(rate / lo)
    floor = 0.05 * np.sqrt(np.mean(x ** 2))
    out = []
    win = np.hanning(n)
    for s in range(0, len(x) - n, h):
        seg = x[s:s + n] * win
        if np.sqrt(np.mean(seg ** 2)) < floor:
            continue
        ac = np.correlate(seg, seg, "full")[n - 1:]
        if ac[0] <= 0:
            continue
        k = a + int(np.argmax(ac[a:b]))
        if ac[k] / ac[0] > 0.5:
            out.append(rate / k)
    return np.array(out)


def measure(e, path, gram, dic, tmp):
    x = decode(path, kit.SR).astype(np.float64) / 32768
    start, _ = kit.sound_span(x)
    lufs, peak = kit.measure(x, tmp)
    f0 = pitch_track(x, kit.SR)
    return {"entry": e, "heard": recognise(path, gram, dic, tmp),
            "length": len(x) / kit.SR, "lead": start / kit.SR, "lufs": lufs,
            "peak": peak, "f0": float(np.median(f0)) if len(f0) else 0.0}


def check_clip(r):
    """Problems of one clip, each naming it."""
    e, out = r["entry"], []
    want = " ".join(words_of(e.source))
    if r["heard"] != want:
        out.append(f'{e.out}: heard "{r["heard"]}", not "{want}"')
    if abs(r["lufs"] - e.lufs) > LOUDNESS_SPREAD:
        out.append(f"{e.out}: {r['lufs']:.1f} LUFS, target {e.lufs:g} ±{LOUDNESS_SPREAD:g}")
    if r["lead"] > MAX_LEAD:
        out.append(f"{e.out}: {r['lead'] * 1000:.0f} ms of silence before the word")
    if e.slot is not None and not e.whole and r["length"] > e.slot + 1e-3:
        out.append(f"{e.out}: {r['length']:.3f} s does not fit its {e.slot:g} s slot")
    return out


def clip_voice(root, assets, e):
    """The voice that made a clip, from the kit's stamp of it (None when the
    clip is not the one the kit built)."""
    stamp = os.path.join(root, "build/sounds", e.out + ".sig")
    path = os.path.join(assets, e.out)
    if not (os.path.isfile(stamp) and os.path.isfile(path)):
        return None
    with open(stamp) as f:
        fields = f.read().split()
    return fields[2] if len(fields) == 3 and fields[1] == kit.file_hash(path) else None


# Spellings that sound the same: the listener writes "bee" for B and "8"
# for eight, and the list spells some words for the voice ("Ay"). Both the
# list's text and the transcript pass through this before they are compared.
SAME_WORD = {
    "ay": "a", "bee": "b", "be": "b", "see": "c", "sea": "c", "dee": "d", "ef": "f",
    "eff": "f", "gee": "g", "aitch": "h", "eye": "i", "aye": "i", "jay": "j", "kay": "k",
    "el": "l", "ell": "l", "em": "m", "en": "n", "oh": "o", "owe": "o", "pee": "p",
    "pea": "p", "cue": "q", "queue": "q", "are": "r", "ar": "r", "es": "s", "ess": "s",
    "tea": "t", "tee": "t", "you": "u", "yew": "u", "vee": "v", "ex": "x", "why": "y",
    "zee": "z", "zed": "z", "airplane": "aeroplane", "trapezium": "trapeezium",
    "color": "colour", "favorite": "favourite", "ok": "okay",
}
NUMBER_WORDS = "zero one two three four five six seven eight nine ten".split()


def same_words(text):
    """Lower-case words without punctuation, digits as words, each spelling
    of a sound as one (see SAME_WORD); "double you" is W."""
    text = re.sub(r"\d+", lambda m: f" {NUMBER_WORDS[int(m.group())]} "
                  if int(m.group()) < len(NUMBER_WORDS) else m.group(), text.lower())
    words = re.sub(r"[^a-z' ]", " ", text.replace("-", " ")).replace("double you", "w").split()
    return [SAME_WORD.get(w, w) for w in words]


def listen(paths, threads):
    """The listener's transcript of each clip, or None (with the reason
    printed in one line) when its environment or model cannot be had."""
    import voice_env
    python = voice_env.python("voice")
    if not python:
        print(f"speech check: second check skipped: no voice environment for "
              f"{LISTENER_MODEL} (run tools/setup.sh)")
        return None
    r = subprocess.run([python, os.path.join(HERE, "transcribe.py"), LISTENER_MODEL,
                        LISTENER_REVISION, os.path.join(voice_env.cache_dir(), "models"),
                        str(threads)], input="\n".join(paths), capture_output=True, text=True)
    if r.returncode != 0:
        last = (r.stderr.strip().splitlines() or ["no answer"])[-1]
        print(f"speech check: second check skipped: {LISTENER_MODEL} failed: {last[:160]}")
        return None
    return dict(line.split("\t", 1) for line in r.stdout.splitlines() if "\t" in line)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("root")
    ap.add_argument("--assets")
    ap.add_argument("--group", action="append")
    ap.add_argument("--report", action="store_true", help="print every clip's figures")
    ap.add_argument("--listener", action="store_true",
                    help=f"also transcribe every clip with {LISTENER_MODEL} (the second check)")
    ap.add_argument("-j", type=int, default=4)
    args = ap.parse_args()
    root = os.path.abspath(args.root)
    assets = args.assets or os.environ.get("ASSETS_DIR") or os.path.join(root, "assets")
    table = kit.read_table(os.path.join(kit.sources.kit(root).path, "speech.txt"))
    groups = {}
    for e in table:
        groups.setdefault(e.group, []).append(e)
    unknown = set(args.group or []) - set(groups)
    if unknown:
        sys.exit(f"speech check: no group {', '.join(sorted(unknown))}")
    base = read_dictionary(os.path.join(MODEL, "cmudict-en-us.dict"))
    extra = read_dictionary(os.path.join(kit.sources.kit(root).path, "speech.dict"))
    problems = []
    with tempfile.TemporaryDirectory() as tmp, cf.ThreadPoolExecutor(args.j) as pool:
        jobs = []
        for g, entries in groups.items():
            if args.group and g not in args.group:
                continue
            gram, dic = write_grammar(g, entries, tmp, base, extra)
            for e in entries:
                path = os.path.join(assets, e.out)
                if not os.path.isfile(path):
                    problems.append(f"{e.out}: missing")
                    continue
                sub = os.path.join(tmp, e.out + ".d")
                os.mkdir(sub)
                jobs.append((g, pool.submit(measure, e, path, gram, dic, sub)))
        results = {}
        for g, fut in jobs:
            results.setdefault(g, []).append(fut.result())
    checked = [r["entry"] for rs in results.values() for r in rs]
    voices = {}
    for e in checked:
        v = clip_voice(root, assets, e) or "unknown (not the kit's build)"
        voices[v] = voices.get(v, 0) + 1
    print("speech check: clips made by " + ", ".join(f"{v} ({n})" for v, n in sorted(voices.items())))
    # Clips of unknown making are held to the neural voice's figure.
    letter_floor = min(LETTER_MIN_RIGHT.get(v, LETTER_MIN_RIGHT_NEURAL) for v in voices) \
        if voices else LETTER_MIN_RIGHT_NEURAL
    transcripts = listen([os.path.join(assets, e.out) for e in checked], args.j) \
        if args.listener else None
    for g, rs in results.items():
        right = [r for r in rs if r["heard"] == " ".join(words_of(r["entry"].source))]
        lufs = [r["lufs"] for r in rs]
        f0 = [r["f0"] for r in rs if r["f0"]]
        slots = []
        for slot in sorted({r["entry"].slot for r in rs if r["entry"].slot is not None}):
            bound = [r["length"] for r in rs if r["entry"].slot == slot and not r["entry"].whole]
            whole = [f"{r['entry'].out} {r['length']:.3f} s" for r in rs
                     if r["entry"].slot == slot and r["entry"].whole]
            slots.append(f"slot {slot:g} s: longest {max(bound):.3f} s"
                         + (f" (plays whole: {', '.join(whole)})" if whole else ""))
        understood = ""
        if transcripts is not None:
            for r in rs:
                r["transcript"] = transcripts.get(os.path.join(assets, r["entry"].out), "")
                r["understood"] = same_words(r["transcript"]) == same_words(r["entry"].source)
            understood = f"; listener {sum(r['understood'] for r in rs)}/{len(rs)}"
        print(f"{g}: heard {len(right)}/{len(rs)}{understood}; {min(lufs):.1f}..{max(lufs):.1f} LUFS; "
              f"lead ≤ {max(r['lead'] for r in rs) * 1000:.0f} ms; "
              f"pitch {np.median(f0):.0f} Hz (clips {min(f0):.0f}..{max(f0):.0f})"
              + "".join(f"; {s}" for s in slots))
        for r in rs:
            e = r["entry"]
            if args.report:
                print(f"  {e.out:22} {r['length']:.3f} s {r['lufs']:6.1f} LUFS "
                      f"lead {r['lead'] * 1000:3.0f} ms {r['f0']:4.0f} Hz"
                      f"{' whole' if e.whole else ''}  \"{r['heard']}\""
                      + (f"  listener \"{r['transcript']}\"" if "transcript" in r else ""))
            elif "understood" in r and not r["understood"]:
                print(f"  listener miss: {e.out} \"{r['transcript']}\", not \"{e.source}\"")
            issues = check_clip(r)
            if g == "letters" and len(right) >= letter_floor:
                for m in [i for i in issues if "heard" in i]:
                    print(f"  letter miss (allowed): {m}")
                issues = [i for i in issues if "heard" not in i]
            problems += issues
    for p in problems:
        print(f"speech check: FAIL {p}", file=sys.stderr)
    print(f"speech check: {len(problems)} problems")
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
