// Arbitrary code run twice, on the interpreter's general tree and with its fast nodes
// (SetSpecialising): every result, error message, call of rec() and variable left behind
// must be the same both ways, with missing variables an error and read as 0.
//
// The input is fuzz_exec's (its seeds and dictionary serve): the parts before the last
// backquote are the scripts scr_a ... scr_d, the last part the program. Only the language
// runs, under the unit tests' doubles: the built-in functions rec(x) (records x, returns it)
// and sum(...), the argument variables, `id`, and a room of four instances (100001 of object
// 0, 100002 and 100003 of object 1, 100004 of object 2, a child of 1). The program (when it
// compiles whole, also each of its lines) runs for each instance as self, the one before it as
// other, twice over.
//
// Runaway loops are libFuzzer's -timeout, as for fuzz_exec: run with -fork.
// ZORVEX_FUZZ_VERBOSE=1 prints the transcript of each input.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "CodeTestSupport.h"
#include "Fuzz_Code.h"
#include "code/Code_Exec.h"
#include "code/Code_Main.h"
#include "code/Code_Variable.h"
#include "code/Script_Main.h"

namespace {

using namespace zorvex;
using testing::Show;

constexpr int kRounds = 2;

std::string* g_log = nullptr;  // the transcript being written

void Rec(CCallHost&, CInstanceCore*, CInstanceCore*, int argc, RValue* args, RValue& result) {
  *g_log += "rec " + (argc > 0 ? Show(args[0]) : std::string()) + "\n";
  if (argc > 0) result = args[0];
}
bool GetId(CCallHost&, CInstanceCore* inst, int32_t, RValue& out) {
  out.SetReal(inst->id);
  return true;
}

void ShowList(std::string& out, const CLanguage& lang, const char* owner,
              const CVariableList& list) {
  for (int i = 0; i < list.Count(); ++i) {
    const RVariable& v = list.At(i);
    out += std::string(owner) + "." + VariableName(lang, v.id) + " = " + Show(v.value);
    for (size_t r = 0; r < v.rows.size(); ++r)
      for (size_t k = 0; k < v.rows[r].size(); ++k)
        out += " [" + std::to_string(r) + "," + std::to_string(k) + "]" + Show(v.rows[r][k]);
    out += "\n";
  }
}

// What running the input one way leaves: every result and error, the rec() calls, the
// variables of the globals and the instances.
std::string Transcript(const fuzz::CodeInput& in, bool specialise, bool as_zero) {
  std::string log;
  g_log = &log;
  SetSpecialising(specialise);
  testing::TestGame game;
  CLanguage& lang = game.language;
  lang.uninitialised_as_zero = as_zero;
  game.functions.Register("rec", Rec, 1);
  game.functions.Register("sum", testing::Sum, -1);
  testing::RegisterArgumentVariables(lang.builtins);
  lang.builtins.Register("id", GetId);
  testing::TestLookup lookup;
  testing::TestWorld world;
  lang.lookup = &lookup;
  lang.world = &world;
  world.parent[2] = 1;
  world.Add(100001, 0);
  world.Add(100002, 1);
  world.Add(100003, 1);
  world.Add(100004, 2);

  // Every script exists before any code is compiled, so that the names resolve.
  for (size_t i = 0; i < std::size(fuzz::kScriptNames); ++i)
    lookup.AddScript(fuzz::kScriptNames[i], "");
  for (size_t i = 0; i < in.scripts.size(); ++i) {
    std::string text;
    for (std::string_view line : fuzz::CompilingPieces(lang, in.scripts[i]))
      text.append(line).push_back('\n');
    if (!fuzz::Compiles(lang, text)) text.clear();
    lookup.scripts[i].code = std::make_unique<CCode>(text, false);
  }
  if (!CompileScripts(lang)) return "scripts do not compile";
  // The program as fuzz_exec has it; when it compiles whole, each of its lines again, so that
  // the lines after a failing one run too.
  std::vector<std::string_view> pieces = fuzz::CompilingPieces(lang, in.program);
  if (pieces.size() == 1 && pieces[0] == in.program && in.program.find('\n') != in.program.npos)
    for (std::string_view line : fuzz::CompilingLines(lang, in.program))
      pieces.push_back(line);
  std::vector<std::unique_ptr<CCode>> actions;
  for (std::string_view a : pieces) {
    actions.push_back(std::make_unique<CCode>(a, false));
    if (!actions.back()->Compile(lang)) std::abort();  // it compiled a moment ago
  }

  for (int round = 0; round < kRounds; ++round) {
    for (size_t i = 0; i < world.active.size(); ++i) {
      CInstanceCore* self = world.active[i].get();
      CInstanceCore* other = world.active[i == 0 ? world.active.size() - 1 : i - 1].get();
      for (const auto& code : actions) {
        RValue result(-999.0);
        if (code->Execute(lang, self, other, result))
          log += "= " + Show(result) + "\n";
        else
          log += "! " + lang.error.message + "\n";
      }
    }
  }
  ShowList(log, lang, "global", lang.globals.list);
  for (const auto& inst : world.active)
    ShowList(log, lang, std::to_string(inst->id).c_str(), inst->variables);
  g_log = nullptr;
  return log;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::CodeInput in =
      fuzz::SplitInput(std::string_view(reinterpret_cast<const char*>(data), size));
  for (bool as_zero : {false, true}) {
    const std::string general = Transcript(in, false, as_zero);
    const std::string fast = Transcript(in, true, as_zero);
    // ZORVEX_FUZZ_VERBOSE=1 prints what a run leaves (to check seeds).
    static const bool verbose = std::getenv("ZORVEX_FUZZ_VERBOSE") != nullptr;
    if (verbose)
      std::fprintf(stderr, "---- missing as %s:\n%s", as_zero ? "0" : "error", fast.c_str());
    // The native stack's backstop stops where frames run out, which the two paths do at
    // different depths; the counted depth below it is what must agree.
    if (general.find(kNativeStackMessage) != std::string::npos ||
        fast.find(kNativeStackMessage) != std::string::npos)
      return 0;
    if (general != fast) {
      std::fprintf(stderr, "---- general tree:\n%s---- fast nodes:\n%s", general.c_str(),
                   fast.c_str());
      std::abort();
    }
  }
  return 0;
}
