// INI text: any input reads, writes back byte for byte, and keeps reading after changes; what
// was written reads back; the number reader takes any text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "functions/Function_Math_Format.h"
#include "runner/Support_Ini.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  zorvex::CIniDocument doc;
  doc.Parse(std::string(text));
  if (doc.Text() != text) std::abort();
  // Names and values taken from the input itself, so they meet what is there.
  const std::string_view a = text.substr(0, size / 3), b = text.substr(size / 3, size / 3),
                         c = text.substr(2 * (size / 3));
  std::string v;
  doc.Read(a, b, v);
  doc.Write(a, b, c);
  zorvex::CIniDocument again;
  again.Parse(doc.Text());
  if (again.Text() != doc.Text()) std::abort();
  doc.DeleteKey(b, c);
  doc.DeleteSection(a);
  doc.Write(c, a, "1");
  // A plain name written into a plain section is found again.
  doc.Write("fuzz section", "fuzz key", c);
  if (!doc.KeyExists("FUZZ SECTION", "Fuzz Key")) std::abort();
  const double x = zorvex::IniParseReal(text);
  (void)zorvex::FormatRealGeneral(x);
  return 0;
}
