"""Many threads calling at once, large calls among them (which run with the
GIL released), give what one thread gives."""

import random
import threading

import digitext
import digitext.unbounded


def digits(rng, n):
    return str(rng.randint(1, 9)) + "".join(rng.choices("0123456789", k=n - 1))


def outcome(f, args):
    try:
        return f(*args)
    except digitext.TextError as e:
        return (e.kind, str(e))


def assert_same_from_threads(calls, threads=8):
    """Each thread makes every call, in its own order; all see what one
    thread saw."""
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

    workers = [threading.Thread(target=work, args=(i,)) for i in range(threads)]
    for t in workers:
        t.start()
    for t in workers:
        t.join()
    assert not errors
    for i in range(threads):
        assert [got[i][j] for j in range(len(calls))] == want


def test_threads_calling_at_once():
    rng = random.Random(9)
    big = [digits(rng, n) for n in (16383, 12000, 5000, 1000, 20)]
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
    assert_same_from_threads(calls)


def test_unbounded_threads_calling_at_once():
    u = digitext.unbounded
    rng = random.Random(10)
    a, b, c = digits(rng, 200000), digits(rng, 120000), digits(rng, 300)
    calls = [
        (u.multiply, (a, b)), (u.multiply, (a, c)), (u.divide, (a, b)), (u.divide, (a, c)),
        (u.remainder, (a, b)), (u.small_quotient, (a, c)), (u.add, (a, b)), (u.subtract, (a, b)),
        (u.power, ("7", "200000")), (u.scale_up, (b, 300000)), (u.scale_down, (a, 1000)),
        (u.is_equal, (a, a[:-1] + "x")), (u.is_greater, (a, a)), (u.is_zero, ("0" * 200000,)),
        (u.multiply, (bytearray(a.encode()), memoryview(b.encode()))),
        (u.add, (a, b[:-1] + "x")),  # a failure among them
    ]
    assert_same_from_threads(calls, threads=6)
