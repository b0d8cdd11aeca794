"""The second speech check's listener, run in the kit's listener environment
(voice_env.py listener): a general speech-to-text model from the model hub,
loaded by name, writes what it hears in each clip.

  transcribe.py MODEL REVISION CACHE THREADS < paths
      one clip path a line in; "path<TAB>transcript" lines out, in order
"""
import subprocess, sys

import numpy as np


def decode(path):
    raw = subprocess.run(["ffmpeg", "-nostdin", "-v", "error", "-i", path, "-f", "f32le",
                          "-ac", "1", "-ar", "16000", "-"], capture_output=True, check=True).stdout
    return np.frombuffer(raw, np.float32).copy()


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    model, revision, cache, threads = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
    import torch
    from transformers import WhisperForConditionalGeneration, WhisperProcessor
    torch.set_num_threads(threads)
    processor = WhisperProcessor.from_pretrained(model, revision=revision, cache_dir=cache)
    net = WhisperForConditionalGeneration.from_pretrained(model, revision=revision, cache_dir=cache)
    net.eval()
    paths = [line.rstrip("\n") for line in sys.stdin if line.strip()]
    batch = 16
    for start in range(0, len(paths), batch):
        group = paths[start:start + batch]
        features = processor([decode(p) for p in group], sampling_rate=16000,
                             return_tensors="pt").input_features
        with torch.inference_mode():
            ids = net.generate(features, language="en", task="transcribe", max_new_tokens=80)
        for path, text in zip(group, processor.batch_decode(ids, skip_special_tokens=True)):
            print(f"{path}\t{' '.join(text.split())}", flush=True)


if __name__ == "__main__":
    main()
