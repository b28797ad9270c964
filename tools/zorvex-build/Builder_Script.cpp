// scripts/NAME.zvs.
#include "zorvex-build/Builder_Catalog.h"
#include "zorvex-build/Builder_Readers.h"
#include "zorvex-build/Builder_Text.h"

namespace zorvex {

bool ReadScriptFolder(CProject& project, std::string& error) {
  for (const CProjectEntry& entry : project.Entries(ProjectKind::kScript)) {
    if (SkipEmptySlot(project, ProjectKind::kScript, entry)) continue;
    auto script = std::make_unique<CScript>();
    std::string text;
    // ReadGameTextFile turns UTF-8 text into Windows-1252 and passes other bytes as they are;
    // WithCrLf then makes every line end CR LF before NoteCode is given the source.
    if (ReadGameTextFile(entry.path, entry.display, text, error)) {
      script->source = WithCrLf(text);
      NoteCode(project, CodeUse::kProgram, script->source, entry.display, "");
    } else if (!NoteFault(project, error, script)) {
      return false;
    }
    project.resources->scripts.Append(std::move(script), entry.name);
  }
  return true;
}

}  // namespace zorvex
