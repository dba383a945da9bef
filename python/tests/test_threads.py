"""Many threads calling at once, large calls among them (which run with the
GIL released), give what one thread gives."""

import random
import threading

import digitext


def test_threads_calling_at_once():
    rng = random.Random(9)
    big = [str(rng.randint(1, 9)) + "".join(rng.choices("0123456789", k=n - 1))
           for n in (16383, 12000, 5000, 1000, 20)]
    calls = []
    for a in big:
        for b in big:
            calls.append((digitext.multiply, (a, b)))
            calls.append((digitext.divide, (a + b, b)))
            calls.append((digitext.remainder, (a + b, a)))
            calls.append((digitext.add, (a, b)))
    calls.append((digitext.power, ("7", "30000")))
    calls.append((digitext.multiply, ("12", "1x")))  # a failure among them
    calls.append((digitext.multiply, (bytearray(big[0].encode()), big[1])))

    def outcome(f, args):
        try:
            return f(*args)
        except digitext.TextError as e:
            return (e.kind, str(e))

    want = [outcome(f, args) for f, args in calls]
    got = {}
    errors = []

    def work(i):
        try:
            order = list(range(len(calls)))
            random.Random(i).shuffle(order)
            got[i] = {j: outcome(*calls[j]) for j in order}
        except Exception as e:  # pragma: no cover - reported below
            errors.append(e)

    threads = [threading.Thread(target=work, args=(i,)) for i in range(8)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert not errors
    for i in range(8):
        assert [got[i][j] for j in range(len(calls))] == want
