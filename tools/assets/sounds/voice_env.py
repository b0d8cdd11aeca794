#!/usr/bin/python3
"""The kit's own Python environments, kept outside the work tree so every
clone and CI run on a machine shares them: `voice` (the neural voice, which
also runs the second speech check's recogniser), made from its
pinned requirements file, in a folder named after that file's hash (an
edited list makes a new environment; nothing is installed into the system
Python).
Usage: voice_env.py create NAME...   (tools/setup.sh runs it)
       voice_env.py python NAME      (prints the environment's interpreter)
Env: TOYPHONE_CACHE (default ~/.cache/toyphone) holds the environments and
the downloaded models.
"""
import fcntl, hashlib, os, shutil, subprocess, sys, time

HERE = os.path.dirname(os.path.abspath(__file__))
ENVS = ("voice",)


def cache_dir():
    base = os.environ.get("XDG_CACHE_HOME") or os.path.join(os.path.expanduser("~"), ".cache")
    return os.environ.get("TOYPHONE_CACHE") or os.path.join(base, "toyphone")


def requirements(name):
    return os.path.join(HERE, f"{name}_requirements.txt")


def env_dir(name):
    digest = hashlib.sha256(open(requirements(name), "rb").read()).hexdigest()[:12]
    return os.path.join(cache_dir(), f"{name}-env-{digest}")


def python(name):
    """The environment's interpreter, or None when it has not been made."""
    path = os.path.join(env_dir(name), "bin", "python")
    return path if os.path.exists(os.path.join(env_dir(name), ".complete")) else None


def create(name):
    """Makes the environment once; a half-made one (a failed install) is
    made again. Several set-ups at once wait for each other."""
    target = env_dir(name)
    os.makedirs(cache_dir(), exist_ok=True)
    with open(os.path.join(cache_dir(), f"{name}.lock"), "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if python(name):
            return True
        start = time.time()
        work = target + ".part"
        shutil.rmtree(work, ignore_errors=True)
        shutil.rmtree(target, ignore_errors=True)
        print(f"setup: making the kit's {name} environment in {target}", flush=True)
        try:
            # The folder's final name is used from the start: a virtual
            # environment's scripts hold their own path.
            subprocess.run(["/usr/bin/python3", "-m", "venv", target], check=True)
            subprocess.run([os.path.join(target, "bin", "pip"), "install", "-q",
                            "--no-deps", "-r", requirements(name)], check=True)
            subprocess.run([os.path.join(target, "bin", "pip"), "check"], check=True,
                           stdout=subprocess.DEVNULL)
        except (subprocess.CalledProcessError, OSError) as err:
            shutil.rmtree(target, ignore_errors=True)
            print(f"setup: the kit's {name} environment could not be made ({err}); "
                  "the kit falls back to what Debian's packages give", flush=True)
            return False
        open(os.path.join(target, ".complete"), "w").close()
        print(f"setup: {name} environment ready in {time.time() - start:.0f} s", flush=True)
        return True


def main():
    if len(sys.argv) >= 3 and sys.argv[1] == "create" and set(sys.argv[2:]) <= set(ENVS):
        for name in sys.argv[2:]:
            create(name)
    elif len(sys.argv) == 3 and sys.argv[1] == "python" and sys.argv[2] in ENVS:
        path = python(sys.argv[2])
        if not path:
            sys.exit(f"voice_env: no {sys.argv[2]} environment (run tools/setup.sh)")
        print(path)
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
