// Interpreter workloads: a numeric loop, string building, a 2-D array, built-in calls, script
// calls and `with` over instances. bench/lua/interpreter.lua runs the same workloads in Lua 5.4 for
// comparison, and bench/run-vs-lua runs both and prints the ratios.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "code/Code_Instance.h"
#include "code/Code_Language.h"
#include "code/Code_Lookup.h"
#include "code/Code_Main.h"
#include "code/Code_Variable.h"
#include "code/Script_Main.h"
#include "game/Game.h"

namespace {

using namespace zorvex;

// Reads only args[0] and relies on the registration with one argument to guarantee it exists.
void BenchAbs(CCallHost&, CInstanceCore*, CInstanceCore*, int, RValue* args, RValue& result) {
  result.SetReal(std::fabs(args[0].real));
}

// These back the argument0 and argument1 names registered in Bench, reading the language's current
// argument slots.
bool GetArgument0(CCallHost& host, CInstanceCore*, int32_t, RValue& out) {
  out = HostGame(host).language.arguments[0];
  return true;
}
bool GetArgument1(CCallHost& host, CInstanceCore*, int32_t, RValue& out) {
  out = HostGame(host).language.arguments[1];
  return true;
}

// Two scripts: bench_add and the doubly recursive fib.
class BenchLookup : public CLanguageLookup {
 public:
  // Index 0 is bench_add and index 1 is fib; FindResource, ScriptName and ScriptCode keep to the
  // same numbering.
  BenchLookup()
      : add_("return argument0 + argument1", false),
        fib_(
            "if (argument0 < 2) return argument0; "
            "return fib(argument0 - 1) + fib(argument0 - 2)",
            false) {}
  // Only scripts are found; any other resource kind, or an unknown name, gives -1.
  int32_t FindResource(ResourceKind kind, std::string_view name) const override {
    if (kind != ResourceKind::kScript) return -1;
    return name == "bench_add" ? 0 : name == "fib" ? 1 : -1;
  }
  int32_t ScriptCount() const override { return 2; }
  bool ScriptExists(int32_t i) const override { return i == 0 || i == 1; }
  std::string ScriptName(int32_t i) const override { return i == 0 ? "bench_add" : "fib"; }
  CCode* ScriptCode(int32_t i) override { return i == 0 ? &add_ : i == 1 ? &fib_ : nullptr; }
  int32_t FindExtensionFunction(std::string_view) const override { return -1; }
  int32_t ExtensionArgumentCount(int32_t) const override { return -100; }
  bool CallExtension(int32_t, CInstanceCore*, CInstanceCore*, int, RValue*, RValue&) override {
    return false;
  }
  std::unique_ptr<CInstanceCore> NewTemporaryInstance() override {
    return std::make_unique<CInstanceCore>();
  }

 private:
  CCode add_;
  CCode fib_;
};

// A room of instances, all of object 0.
class BenchWorld : public CInstanceWorld {
 public:
  // Ids start at 100002 so that none matches the id 100001 of Bench's own self instance.
  explicit BenchWorld(int count) {
    for (int i = 0; i < count; ++i) {
      auto inst = std::make_unique<CInstanceCore>();
      inst->id = 100002 + i;
      instances_.push_back(std::move(inst));
    }
  }
  int ActiveCount() const override { return static_cast<int>(instances_.size()); }
  CInstanceCore* Active(int i) const override { return instances_[static_cast<size_t>(i)].get(); }
  // Every instance belongs to object 0, so with (0) visits all of them, and any other object has
  // none.
  int FamilyCount(int32_t object_index) const override {
    return object_index == 0 ? ActiveCount() : 0;
  }
  CInstanceCore* Family(int32_t, int i) const override { return Active(i); }
  // Lookup by id is a linear search over all instances.
  CInstanceCore* FindById(int32_t id) override {
    for (auto& inst : instances_)
      if (inst->id == id) return inst.get();
    return nullptr;
  }
  CInstanceCore& At(int i) { return *instances_[static_cast<size_t>(i)]; }

 private:
  std::vector<std::unique_ptr<CInstanceCore>> instances_;
};

class Bench {
 public:
  // The lookup is attached before CompileScripts, which reaches the two scripts through it.
  Bench() {
    game.functions.Register("bench_abs", BenchAbs, 1);
    game.language.builtins.Register("argument0", GetArgument0);
    game.language.builtins.Register("argument1", GetArgument1);
    game.language.lookup = &lookup;
    CompileScripts(game.language);
    self.id = 100001;
    // Object index 1 is not the world's object 0, so self is never among the instances a with (0)
    // visits.
    self.object_index = 1;
  }
  // The code is compiled once and run on every iteration. Each run clears self's variables first,
  // so instance variables such as s, i or the array a start fresh each time. The result must equal
  // expect exactly.
  void Run(benchmark::State& state, const std::string& src, double expect) {
    CCode code(src, false);
    if (!code.Compile(game.language)) {
      state.SkipWithError(game.language.error.message.c_str());
      return;
    }
    for (auto _ : state) {
      self.variables.Clear();
      RValue r;
      if (!code.Execute(game.language, &self, &self, r)) {
        state.SkipWithError(game.language.error.message.c_str());
        return;
      }
      if (r.real != expect) {
        state.SkipWithError("wrong result");
        return;
      }
    }
  }

  CGame game;
  BenchLookup lookup;
  CInstanceCore self;
};

void BM_NumericLoopLocals(benchmark::State& state) {
  Bench b;
  // The expected value is the sum of 0 to 9,999,999: 10^7 × (10^7 − 1) ÷ 2 = 49,999,995,000,000.
  b.Run(state, "var i, s; s = 0; for (i = 0; i < 10000000; i += 1) s += i; return s",
        49999995000000.0);
}
BENCHMARK(BM_NumericLoopLocals)->Unit(benchmark::kMillisecond);

void BM_NumericLoopInstance(benchmark::State& state) {
  Bench b;
  // Same sum as above, but i and s are instance variables of self rather than locals.
  b.Run(state, "s = 0; for (i = 0; i < 10000000; i += 1) s += i; return s", 49999995000000.0);
}
BENCHMARK(BM_NumericLoopInstance)->Unit(benchmark::kMillisecond);

void BM_NumericWhileLoop(benchmark::State& state) {
  Bench b;
  b.Run(state, "var i, s; s = 0; i = 0; while (i < 10000000) { s = s + i; i = i + 1 } return s",
        49999995000000.0);
}
BENCHMARK(BM_NumericWhileLoop)->Unit(benchmark::kMillisecond);

void BM_StringBuild(benchmark::State& state) {
  Bench b;
  // The built string is compared with 'a' repeated 100,000 times, and the script returns 1 only
  // when they match.
  b.Run(state,
        "var s, n; s = ''; repeat (100000) s += 'a'; n = 0; if (s == 100000 * 'a') n = 1; return n",
        1);
}
BENCHMARK(BM_StringBuild)->Unit(benchmark::kMillisecond);

void BM_StringConcatenate(benchmark::State& state) {
  Bench b;
  b.Run(state,
        "var s, n; s = ''; repeat (100000) s = s + 'a'; n = 0; if (s == 100000 * 'a') n = 1; "
        "return n",
        1);
}
BENCHMARK(BM_StringConcatenate)->Unit(benchmark::kMillisecond);

// a is an instance variable of self, cleared before each run. The sum of i + j over both ranges is
// 2 × 1000 × 499,500 = 999,000,000.
void BM_Array2D(benchmark::State& state) {
  Bench b;
  b.Run(state,
        "var i, j, s; "
        "for (i = 0; i < 1000; i += 1) for (j = 0; j < 1000; j += 1) a[i, j] = i + j; "
        "s = 0; "
        "for (i = 0; i < 1000; i += 1) for (j = 0; j < 1000; j += 1) s += a[i, j]; "
        "return s",
        999000000.0);
}
BENCHMARK(BM_Array2D)->Unit(benchmark::kMillisecond);

void BM_BuiltinCalls(benchmark::State& state) {
  Bench b;
  // bench_abs(-i) gives i, so x is the sum of 0 to 999,999, which is 499,999,500,000.
  b.Run(state, "var i, x; x = 0; for (i = 0; i < 1000000; i += 1) x += bench_abs(-i); return x",
        499999500000.0);
}
BENCHMARK(BM_BuiltinCalls)->Unit(benchmark::kMillisecond);

// The built-in functions themselves, as games call them.
void BM_BuiltinAbsSqrt(benchmark::State& state) {
  // The expected value is computed with the same operations in the same order, so the exact
  // comparison in Run can hold.
  double expect = 0;
  for (int i = 0; i < 1000000; ++i)
    expect += std::fabs(-static_cast<double>(i)) + std::sqrt(static_cast<double>(i));
  Bench b;
  b.Run(state, "var i, x; x = 0; for (i = 0; i < 1000000; i += 1) x += abs(-i) + sqrt(i); return x",
        expect);
}
BENCHMARK(BM_BuiltinAbsSqrt)->Unit(benchmark::kMillisecond);

// 242785 script calls.
void BM_Fibonacci(benchmark::State& state) {
  Bench b;
  b.Run(state, "return fib(25)", 75025);
}
BENCHMARK(BM_Fibonacci)->Unit(benchmark::kMillisecond);

void BM_ScriptCalls(benchmark::State& state) {
  Bench b;
  // Each call returns x + i, so x ends as the sum of 0 to 99,999, which is 4,999,950,000.
  b.Run(state, "var i, x; x = 0; for (i = 0; i < 100000; i += 1) x = bench_add(x, i); return x",
        4999950000.0);
}
BENCHMARK(BM_ScriptCalls)->Unit(benchmark::kMillisecond);

// 200000 runs of a `with` body that reads and writes its own variables and the variables and
// an array of the instance that runs the loop.
void BM_WithInstances(benchmark::State& state) {
  Bench b;
  BenchWorld world(100);
  b.game.language.world = &world;
  // The id that the compiled code will use for w, so each instance's weight can be set before the
  // run.
  int32_t w = ResolveVariableName(b.game.language, "w");
  for (int i = 0; i < 100; ++i)
    world.At(i).variables.SetValue(w, 0, RValue(static_cast<double>(i % 8)));
  // The weights add up to 342 and 13 instances weigh 3: 2000 * 2001 / 2 * 342 + 2000 * 13.
  b.Run(state,
        "var k, n; with (0) x = 0; total = 0; for (n = 0; n < 8; n += 1) cnt[n] = 0; "
        "for (k = 0; k < 2000; k += 1) "
        "  with (0) { x += 1; other.total += x * w; other.cnt[w] += 1 } "
        "return total + cnt[3]",
        684368000.0);
  // The world is declared after b and so is destroyed first; clearing the pointer leaves the
  // language with no pointer to a destroyed world.
  b.game.language.world = nullptr;
}
BENCHMARK(BM_WithInstances)->Unit(benchmark::kMillisecond);

}  // namespace
