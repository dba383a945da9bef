// The transform tables are built on first use: here that first use comes
// from many threads at once, released together, each of them multiplying
// at a transform size before anything else in the process has. Run under
// ThreadSanitizer (CI selects it with the other thread tests by the name
// "ThreadsTest"), this shows the tables are built once and safely; the
// products are checked against the split algorithms, which need no table.
//
// The process must not have multiplied at a transform size before the
// test: keep it the only test of this executable.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <random>
#include <thread>
#include <vector>

#include "digitext/limbs/limbs.h"
#include "digitext/limbs/multiply.h"
#include "digitext/limbs/multiply_algorithms.h"
#include "digitext/testing/limbs.h"

namespace digitext::limbs {
namespace {

constexpr int kThreads = 16;

// Shapes the dispatcher sends to the transform: balanced, unbalanced, and a
// square (nb == 0). Thread t begins with shape t mod the count.
struct Shape {
  std::size_t na, nb;
};
constexpr Shape kShapes[] = {{400, 400}, {3600, 250}, {1500, 0}, {4200, 4100}, {700, 0}};
constexpr std::size_t kShapeCount = sizeof(kShapes) / sizeof(kShapes[0]);

TEST(TablesThreadsTest, FirstUseFromManyThreadsAtOnce) {
  std::atomic<bool> go{false};
  std::atomic<int> ready{0};
  std::vector<int> wrong(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      std::mt19937_64 rng(static_cast<std::uint64_t>(t) + 1);
      const auto first = static_cast<std::size_t>(t);
      // Operands made before the start, so the first calls overlap.
      std::vector<Natural> as, bs;
      for (std::size_t i = 0; i < kShapeCount; ++i) {
        const Shape s = kShapes[(first + i) % kShapeCount];
        as.push_back(MakeOperand(s.na, Fill::kRandom, rng));
        bs.push_back(s.nb == 0 ? Natural{} : MakeOperand(s.nb, Fill::kMaximal, rng));
      }
      ready.fetch_add(1);
      while (!go.load()) std::this_thread::yield();
      for (std::size_t i = 0; i < kShapeCount; ++i) {
        const Natural& a = as[i];
        const bool square = bs[i].empty();
        const Natural& b = square ? a : bs[i];
        const Natural got = square ? Square(a) : Multiply(a, b);
        Natural want(a.size() + b.size());
        std::vector<Limb> scratch(SplitMultiplyItch(a.size()));
        MultiplyWithScratch(a.data(), a.size(), b.data(), b.size(), want.data(), scratch.data());
        Normalize(want);
        if (got != want) ++wrong[static_cast<std::size_t>(t)];
      }
    });
  }
  while (ready.load() < kThreads) std::this_thread::yield();
  go.store(true);
  for (std::thread& th : threads) th.join();
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_EQ(wrong[static_cast<std::size_t>(t)], 0) << "thread " << t << " got wrong products";
  }
}

}  // namespace
}  // namespace digitext::limbs
