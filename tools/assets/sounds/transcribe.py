"""The second speech check's listener, run in the kit's voice environment
(onnxruntime and the model hub client, no other runtime): a general
speech-to-text model from the model hub, an ONNX export of Whisper loaded by
name, writes what it hears in each clip.

  transcribe.py MODEL REVISION CACHE THREADS < paths
      one clip path a line in; "path<TAB>transcript" lines out, in order

The model's own feature steps (log-mel of 30 s at 16 kHz) and a greedy
decode without timestamps, as its generation settings say.
"""
import json, os, subprocess, sys

import numpy as np

RATE, N_FFT, HOP, N_MELS, CHUNK = 16000, 400, 160, 80, 30
MAX_TOKENS = 40


def decode(path):
    raw = subprocess.run(["ffmpeg", "-nostdin", "-v", "error", "-i", path, "-f", "f32le",
                          "-ac", "1", "-ar", str(RATE), "-"], capture_output=True, check=True).stdout
    return np.frombuffer(raw, np.float32).astype(np.float64)


def slaney_mel(f):
    f = np.asarray(f, np.float64)
    lin = f / (200.0 / 3)
    return np.where(f >= 1000, 15 + np.log(np.maximum(f, 1e-9) / 1000) / (np.log(6.4) / 27), lin)


def slaney_hz(m):
    m = np.asarray(m, np.float64)
    return np.where(m >= 15, 1000 * np.exp((np.log(6.4) / 27) * (m - 15)), m * 200.0 / 3)


def mel_filters():
    """Triangles on the Slaney mel scale, area-normalised, 0..8 kHz."""
    bins = np.linspace(0, RATE / 2, N_FFT // 2 + 1)
    edges = slaney_hz(np.linspace(slaney_mel(0), slaney_mel(RATE / 2), N_MELS + 2))
    up = (bins[None, :] - edges[:-2, None]) / (edges[1:-1, None] - edges[:-2, None])
    down = (edges[2:, None] - bins[None, :]) / (edges[2:, None] - edges[1:-1, None])
    tri = np.maximum(0, np.minimum(up, down))
    return tri * (2.0 / (edges[2:] - edges[:-2]))[:, None]


FILTERS = mel_filters()
WINDOW = 0.5 - 0.5 * np.cos(2 * np.pi * np.arange(N_FFT) / N_FFT)


def features(x):
    """The model's input: log-mel frames of the clip padded to 30 s."""
    x = np.pad(x[: RATE * CHUNK], (0, max(0, RATE * CHUNK - len(x))))
    x = np.pad(x, N_FFT // 2, mode="reflect")
    frames = np.lib.stride_tricks.sliding_window_view(x, N_FFT)[::HOP] * WINDOW
    power = np.abs(np.fft.rfft(frames, axis=1)) ** 2
    mel = np.log10(np.maximum(FILTERS @ power.T, 1e-10))[:, :-1]
    mel = np.maximum(mel, mel.max() - 8.0)
    return ((mel + 4.0) / 4.0).astype(np.float32)


def byte_decoder():
    """The tokens' printable stand-ins for bytes, back to bytes."""
    keep = list(range(ord("!"), ord("~") + 1)) + list(range(ord("¡"), ord("¬") + 1)) \
        + list(range(ord("®"), ord("ÿ") + 1))
    chars, n = keep[:], 0
    for b in range(256):
        if b not in keep:
            keep.append(b)
            chars.append(256 + n)
            n += 1
    return {chr(c): b for b, c in zip(keep, chars)}


class Listener:
    def __init__(self, model, revision, cache, threads):
        import onnxruntime
        from huggingface_hub import hf_hub_download

        def get(name):
            return hf_hub_download(model, name, revision=revision, cache_dir=cache)

        options = onnxruntime.SessionOptions()
        options.intra_op_num_threads = threads
        cpu = ["CPUExecutionProvider"]
        self.encoder = onnxruntime.InferenceSession(get("onnx/encoder_model.onnx"), options, providers=cpu)
        self.decoder = onnxruntime.InferenceSession(get("onnx/decoder_model_merged.onnx"), options,
                                                    providers=cpu)
        with open(get("generation_config.json"), encoding="utf-8") as f:
            gen = json.load(f)
        with open(get("vocab.json"), encoding="utf-8") as f:
            self.tokens = {i: t for t, i in json.load(f).items()}
        self.bytes = byte_decoder()
        self.start = [gen["decoder_start_token_id"], gen["lang_to_id"]["<|en|>"],
                      gen["task_to_id"]["transcribe"], gen["no_timestamps_token_id"]]
        self.end = gen["eos_token_id"]
        self.suppress = gen["suppress_tokens"]
        self.suppress_first = gen["begin_suppress_tokens"]
        self.timestamps = gen["no_timestamps_token_id"] + 1
        self.empty = {i.name: np.zeros([1, i.shape[1], 0, i.shape[3]], np.float32)
                      for i in self.decoder.get_inputs() if i.name.startswith("past_key_values")}

    def hear(self, x):
        hidden = self.encoder.run(None, {"input_features": features(x)[None]})[0]
        ids = list(self.start)
        for step in range(MAX_TOKENS):
            # The decoder's no-cache branch: the whole sequence each step
            # (a few tokens for a word; simpler than carrying its cache).
            logits = self.decoder.run(["logits"], dict(
                self.empty, input_ids=np.array([ids], np.int64), encoder_hidden_states=hidden,
                use_cache_branch=np.array([False])))[0][0, -1]
            logits[self.suppress] = -np.inf
            logits[self.timestamps:] = -np.inf
            if step == 0:
                logits[self.suppress_first] = -np.inf
            token = int(np.argmax(logits))
            if token == self.end:
                break
            ids.append(token)
        text = "".join(self.tokens.get(t, "") for t in ids[len(self.start):] if t < self.end)
        return bytearray(self.bytes[c] for c in text if c in self.bytes).decode("utf-8", "replace")


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    model, revision, cache, threads = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
    listener = Listener(model, revision, cache, threads)
    for line in sys.stdin:
        path = line.rstrip("\n")
        if path:
            print(f"{path}\t{' '.join(listener.hear(decode(path)).split())}", flush=True)


if __name__ == "__main__":
    main()
