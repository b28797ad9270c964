/*
 * Checks that extension packages survive being written to a stream and read back, using
 * WriteSection/ReadSection for a whole list or WriteTo/ReadFrom for one package. The shared
 * package built below has a library file, a script file and a part with no file. Reading writes
 * each library's bytes into the temporary directory, under the package's folder name. It also
 * splits script text into per-function code at #define lines, trims names and fills an empty
 * external name from the function name. The last test shows which stored values make a read fail:
 * another version word, ids out of range, and folder or file names that are empty or could leave
 * the folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../resources/Resource_Test_Util.h"
#include "resources/Extension_Main.h"

namespace zorvex {
namespace {

// Only argument_kinds[0] is set, to string, so the long-function test can see every kind replaced
// by real on reading.
CExtensionFunction Function(std::string name, std::string external, int32_t id, int32_t argc) {
  CExtensionFunction f;
  f.name = std::move(name);
  f.external_name = std::move(external);
  f.id = id;
  f.argument_count = argc;
  f.call_kind = CExtensionFunction::kCdecl;
  f.argument_kinds[0] = CExtensionFunction::kString;
  f.result_kind = CExtensionFunction::kString;
  return f;
}

// The script text has lines before its first #define and a define named other that no function
// uses. The no-file part reuses the name tools_add with id 9, which the lookup checks depend on.
CExtensionPackage Package() {
  CExtensionPackage p;
  p.name = "Tools";
  p.folder_name = "tools_pkg";
  p.data_seed = 4321;
  CExtensionFile lib;
  lib.file_name = "tools.dll";
  lib.kind = CExtensionFile::kLibrary;
  lib.init_function = "tools_init";
  lib.functions = {Function("tools_init", "Init", 0, 0), Function("tools_add", "Add", 1, 2)};
  lib.constants = {{"TOOLS_VERSION", "3"}};
  lib.content = {'M', 'Z', 0, 1, 2, 3};
  CExtensionFile script;
  script.file_name = "tools.gml";
  script.kind = CExtensionFile::kScript;
  script.functions = {Function("tools_twice", "twice", 2, 1), Function("tools_none", "", 3, 0)};
  std::string text = "ignored\r\n#define twice\r\nreturn argument0 * 2;\r\n\r\n#define other\r\nx";
  script.content.assign(text.begin(), text.end());
  CExtensionFile nofile;
  nofile.kind = CExtensionFile::kNoFile;
  nofile.functions = {Function("tools_add", "Add", 9, 1)};
  p.files = {lib, script, nofile};
  return p;
}

TEST(ExtensionRecord, RoundTripUnpacksLibrariesAndSplitsScripts) {
  testing::TempDir temp;
  CExtensionPackages pkgs;
  pkgs.packages = {Package()};
  CStream s;
  pkgs.WriteSection(s);
  s.Seek(0);
  CExtensionPackages back;
  // Unpacked library files land under this directory, in a subfolder named after the package's
  // folder_name.
  back.temp_directory = temp.Path();
  ASSERT_TRUE(back.ReadSection(s));
  EXPECT_TRUE(s.AtEnd());
  ASSERT_EQ(back.packages.size(), 1u);
  const CExtensionPackage& p = back.packages[0];
  EXPECT_EQ(p.name, "Tools");
  EXPECT_EQ(p.data_seed, 4321);
  EXPECT_EQ(p.files[0], Package().files[0]);
  EXPECT_EQ(p.files[1].content, Package().files[1].content);
  // The body runs up to the next #define but loses the one line break that ends its last line, so
  // of the two breaks here one stays.
  EXPECT_EQ(p.files[1].functions[0].code, "return argument0 * 2;\r\n");
  EXPECT_EQ(p.files[1].functions[1].external_name, "tools_none");  // empty takes the name
  // No define matches tools_none, so its code stays empty.
  EXPECT_EQ(p.files[1].functions[1].code, "");
  EXPECT_TRUE(p.files[2].content.empty());

  std::ifstream dll(temp.File("tools_pkg/tools.dll"), std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(dll)), {});
  EXPECT_EQ(bytes, (std::vector<uint8_t>{'M', 'Z', 0, 1, 2, 3}));
  // Script files are split into code and are not written out as files.
  EXPECT_FALSE(std::filesystem::exists(temp.File("tools_pkg/tools.gml")));

  // tools_add exists with id 1 and with id 9; the lookup answers with the one met first in file
  // order.
  EXPECT_EQ(back.FindFunction("tools_add"), 1);  // the first one, in file order
  EXPECT_EQ(back.FindFunction("nope"), -1);
  EXPECT_EQ(back.FunctionById(9)->argument_count, 1);
  EXPECT_EQ(back.FunctionById(4), nullptr);
  // The largest id over all files, here 9 from the no-file part.
  EXPECT_EQ(back.MaxFunctionId(), 9);
}

TEST(ExtensionRecord, NamesAreTrimmedAndLongFunctionsTakeReals) {
  CExtensionPackage p = Package();
  p.files[0].functions[1].name = "  tools_add\t";
  p.files[0].functions[1].external_name = " Add ";
  p.files[0].functions[1].argument_count = 5;
  CStream s;
  p.WriteTo(s);
  s.Seek(0);
  CExtensionPackage back;
  ASSERT_TRUE(back.ReadFrom(s));
  const CExtensionFunction& f = back.files[0].functions[1];
  EXPECT_EQ(f.name, "tools_add");
  EXPECT_EQ(f.external_name, "Add");
  // Five arguments make every stored kind read back as real. The zero-argument function below
  // keeps its string kind.
  for (int32_t k : f.argument_kinds)
    EXPECT_EQ(k, CExtensionFunction::kReal);
  EXPECT_EQ(back.files[0].functions[0].argument_kinds[0], CExtensionFunction::kString);
}

TEST(ExtensionRecord, ScriptFileSplitting) {
  // Text before the first #define is dropped, define names lose surrounding spaces, and a lone \r
  // ends a line just as \r\n does.
  auto parts = SplitScriptFile("a\r\n#define  one \r\nx = 1;\r\ny = 2;\r#define two\n\r\n\r\nz");
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0].first, "one");
  EXPECT_EQ(parts[0].second, "x = 1;\r\ny = 2;");
  EXPECT_EQ(parts[1].first, "two");
  EXPECT_EQ(parts[1].second, "\r\nz");  // an empty first line still counts
  // Text with no #define gives no parts, so all of it is dropped.
  EXPECT_TRUE(SplitScriptFile("no defines here").empty());
}

TEST(ExtensionRecord, RefusesVersionsIdsAndNamesThatLeaveTheFolder) {
  // Writes one package and reports whether reading it back succeeds.
  auto reads = [](const CExtensionPackage& p) {
    CStream s;
    p.WriteTo(s);
    s.Seek(0);
    CExtensionPackage back;
    return back.ReadFrom(s);
  };
  EXPECT_TRUE(reads(Package()));
  // Parent references, either kind of slash and the empty name are each refused, both as folder
  // name and as library file name.
  for (const char* bad : {"..", "a/b", "..\\up", ""}) {
    CExtensionPackage p = Package();
    p.folder_name = bad;
    EXPECT_FALSE(reads(p)) << bad;
    p = Package();
    p.files[0].file_name = bad;
    EXPECT_FALSE(reads(p)) << bad;
  }
  CExtensionPackage ok = Package();
  ok.files[2].file_name = "";  // a package part without a file needs no name
  EXPECT_TRUE(reads(ok));
  CExtensionPackage id = Package();
  id.files[0].functions[0].id = -1;
  EXPECT_FALSE(reads(id));
  // Ids are refused at both ends of the range 0..kMaxId.
  id.files[0].functions[0].id = CExtensionFunction::kMaxId + 1;
  EXPECT_FALSE(reads(id));

  CExtensionPackages pkgs;
  pkgs.packages = {Package()};
  CStream s;
  pkgs.WriteSection(s);
  // Overwriting the word at offset 0 or at offset 8 of the section with 701 makes the whole
  // section unreadable.
  for (size_t offset : {size_t{0}, size_t{8}}) {
    CStream c(s.Bytes());
    c.Seek(offset);
    c.WriteInt(701);
    c.Seek(0);
    CExtensionPackages back;
    EXPECT_FALSE(back.ReadSection(c)) << offset;
  }
}

}  // namespace
}  // namespace zorvex
