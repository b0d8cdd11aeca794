"""The kit's neural voice, run in its own environment (voice_env.py voice).

  neural_voice.py fetch REPO REVISION FILE CACHE
      downloads FILE and FILE.json of the voice repository from the model hub
      (once; later runs find them in CACHE) and prints the local model path
  neural_voice.py speak MODEL ACCENT LENGTH_SCALE NOISE NOISE_W PAUSE SEED OUT.wav TEXT
      speaks TEXT into a 16-bit WAV at the voice's own rate; ACCENT is the
      phonemiser's (en-us, en: the voice's own), LENGTH_SCALE above 1
      speaks slower, NOISE and NOISE_W scale the network's random draws
      (of the sound and of the phonemes' lengths), PAUSE seconds of
      silence go between sentences; TEXT may hold phonemes in [[ ]]

The voice draws random noise inside its network: a fixed seed and a fresh
session for every clip, on one thread, give the same clip every time.
"""
import sys, wave

import numpy as np


def fetch(repo, revision, filename, cache):
    from huggingface_hub import hf_hub_download
    model = hf_hub_download(repo, filename, revision=revision, cache_dir=cache)
    hf_hub_download(repo, filename + ".json", revision=revision, cache_dir=cache)
    print(model)


def speak(model, accent, length_scale, noise, noise_w, pause, seed, out, text):
    import onnxruntime
    from piper import PiperVoice, SynthesisConfig
    from piper.config import PiperConfig
    import json

    onnxruntime.set_seed(seed)
    options = onnxruntime.SessionOptions()
    options.intra_op_num_threads = 1
    options.inter_op_num_threads = 1
    with open(model + ".json", encoding="utf-8") as f:
        config = PiperConfig.from_dict(json.load(f))
    config.espeak_voice = accent
    voice = PiperVoice(session=onnxruntime.InferenceSession(
        model, sess_options=options, providers=["CPUExecutionProvider"]), config=config)
    # The model's own levels, not each sentence pushed to full scale: the kit
    # sets the loudness of the whole clip.
    settings = SynthesisConfig(length_scale=length_scale, noise_scale=noise,
                               noise_w_scale=noise_w, normalize_audio=False)
    # A bare word ends in a full stop: without one the voice does not know
    # the word is over and may trail on for seconds.
    if text[-1:] not in ".!?" and not text.endswith("]]"):
        text += "."
    gap = np.zeros(int(pause * config.sample_rate), np.float32)
    parts = []
    for chunk in voice.synthesize(text, settings):
        parts += [gap, chunk.audio_float_array] if parts else [chunk.audio_float_array]
    if not parts:
        sys.exit(f"neural voice: nothing spoken for {text!r}")
    audio = np.concatenate(parts)
    # Headroom for the resampler's overshoot (the kit sets the level later).
    audio = audio / max(1e-6, float(np.max(np.abs(audio)))) * 0.7
    with wave.open(out, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(config.sample_rate)
        w.writeframes(np.round(audio * 32767).astype("<i2").tobytes())


def main():
    cmd, args = sys.argv[1], sys.argv[2:]
    if cmd == "fetch" and len(args) == 4:
        fetch(*args)
    elif cmd == "speak" and len(args) == 9:
        speak(args[0], args[1], *map(float, args[2:6]), int(args[6]), args[7], args[8])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
