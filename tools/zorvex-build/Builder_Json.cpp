/*
 * Turns project JSON text into parsed objects and reads their fields with type and range checks,
 * reporting each problem as one message "FILE: field "PATH": WHAT". LoadJsonFile reads the text
 * and hands it to ParseJsonText, which also rejects duplicate keys and any top value that is not
 * an object. A CJsonFields wraps one object with its file name and dotted prefix. Each getter
 * returns true and leaves its output alone when the field is absent; on a bad value it calls Fail,
 * which writes into the caller's error string.
 */
#include "zorvex-build/Builder_Json.h"

#include "zorvex-build/Builder_Messages.h"

#include "platform/Platform_File.h"
#include "zorvex-build/Builder_Text.h"

namespace zorvex {

bool ParseJsonText(const std::string& text, const std::string& display_name, Json& out,
                   std::string& error) {
  // A key written twice in one object would silently lose one of the values.
  std::vector<std::vector<std::string>> keys;
  std::string twice;
  // keys holds one list per object still open, innermost last. A key is compared only with the
  // keys of its own object, so the same key in two different objects is allowed.
  auto check = [&](int, Json::parse_event_t event, Json& parsed) {
    if (event == Json::parse_event_t::object_start) {
      keys.emplace_back();
    } else if (event == Json::parse_event_t::object_end) {
      keys.pop_back();
    } else if (event == Json::parse_event_t::key && !keys.empty() && parsed.is_string()) {
      const std::string key = parsed.get<std::string>();
      for (const std::string& k : keys.back())
        if (k == key && twice.empty()) twice = key;
      keys.back().push_back(key);
    }
    return true;
  };
  try {
    out = Json::parse(text, check);
  } catch (const Json::parse_error& e) {
    // The library's text carries the position: "... at line 3, column 7: ..."
    std::string what = e.what();
    // The text is cut to start at "parse error", which drops the library's leading exception tag.
    // LocateMessage later reads its "at line L, column C" part.
    size_t at = what.find("parse error");
    error = display_name + ": not valid JSON (" +
            (at == std::string::npos ? what : what.substr(at)) + ")";
    return false;
  }
  if (!twice.empty()) {
    error = display_name + ": field \"" + twice + "\": given twice in one object";
    return false;
  }
  if (!out.is_object()) {
    error = display_name + ": expected a JSON object at the top";
    return false;
  }
  return true;
}

bool LoadJsonFile(const std::filesystem::path& path, const std::string& display_name, Json& out,
                  std::string& error) {
  std::string text;
  if (ReadWholeFile(path.string(), text) != FileResult::kOk) {
    error = display_name + ": cannot be read";
    return false;
  }
  return ParseJsonText(text, display_name, out, error);
}

// The first name whose value matches wins; a value with no name is written as a plain integer.
Json NameOrNumber(int32_t value, std::span<const NamedValue> names) {
  for (const NamedValue& n : names)
    if (n.value == value) return n.name;
  return value;
}

bool CJsonFields::Fail(const std::string& field, const std::string& what) {
  error_ = file_ + ": field \"" + FieldName(field) + "\": " + what;
  return false;
}

bool CJsonFields::Int(const char* field, int32_t& out) {
  if (!Has(field)) return true;
  const Json& v = object_.at(field);
  // Example: 3000000000 is an integer above INT32_MAX, so it fails as out of range and is not
  // truncated.
  if (v.is_number_integer()) {
    int64_t x = v.get<int64_t>();
    if (x < INT32_MIN || x > INT32_MAX) return Fail(field, "out of the 32-bit range");
    out = static_cast<int32_t>(x);
    return true;
  }
  if (v.is_number_unsigned()) return Fail(field, "out of the 32-bit range");
  return Fail(field, "expected an integer");
}

bool CJsonFields::Bool(const char* field, bool& out) {
  if (!Has(field)) return true;
  const Json& v = object_.at(field);
  if (!v.is_boolean()) return Fail(field, "expected true or false");
  out = v.get<bool>();
  return true;
}

bool CJsonFields::String(const char* field, std::string& out) {
  if (!Has(field)) return true;
  const Json& v = object_.at(field);
  if (!v.is_string()) return Fail(field, "expected a string");
  out = v.get<std::string>();
  return true;
}

bool CJsonFields::Text(const char* field, std::string& out) {
  std::string utf8;
  if (!Has(field)) return true;
  // Checking Has first keeps out untouched when the field is absent; a failed conversion reports
  // ToGameText's reason.
  if (!String(field, utf8)) return false;
  std::string why;
  if (!ToGameText(utf8, out, why)) return Fail(field, why);
  return true;
}

bool CJsonFields::Double(const char* field, double& out) {
  if (!Has(field)) return true;
  const Json& v = object_.at(field);
  if (!v.is_number()) return Fail(field, "expected a number");
  out = v.get<double>();
  return true;
}

bool CJsonFields::IntIn(const char* field, int32_t& out, int32_t min, int32_t max) {
  if (!Has(field)) return true;
  // The check works on a copy, so out keeps its value when the range check fails; "size": 300 with
  // 1 to 200 gives "expected 1 to 200".
  int32_t v = out;
  if (!Int(field, v)) return false;
  if (v < min || v > max)
    return Fail(field, "expected " + std::to_string(min) + " to " + std::to_string(max));
  out = v;
  return true;
}

bool CJsonFields::Named(const char* field, std::span<const NamedValue> names, int32_t& out) {
  if (!Has(field)) return true;
  const Json& v = object_.at(field);
  std::string list;
  for (const NamedValue& n : names) {
    // A match by name or by value returns at once, so the list of choices is complete only when
    // nothing matched. A non-integer number such as 1.5 never matches.
    if (v.is_string() && v.get<std::string>() == n.name) {
      out = n.value;
      return true;
    }
    if (v.is_number_integer() && v.get<int64_t>() == n.value) {
      out = n.value;
      return true;
    }
    list += (list.empty() ? "\"" : ", \"") + std::string(n.name) + "\" (" +
            std::to_string(n.value) + ")";
  }
  return Fail(field, "expected one of " + list);
}

bool ParseHexColor(const std::string& text, int32_t& out) {
  if (text.size() != 7 || text[0] != '#') return false;
  // The digits are read left to right into 0xRRGGBB, in either letter case; "#FF8000" reads as
  // 0xFF8000 and is stored as 0x0080FF.
  uint32_t rgb = 0;
  for (size_t i = 1; i < 7; ++i) {
    const char c = text[i];
    const int digit = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                             : -1;
    if (digit < 0) return false;
    rgb = rgb << 4 | static_cast<uint32_t>(digit);
  }
  // Stored with red in the low byte.
  out = static_cast<int32_t>((rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF));
  return true;
}

bool CJsonFields::Color(const char* field, int32_t& out) {
  if (!Has(field)) return true;
  const Json& v = object_.at(field);
  // An integer is taken as already in 0xBBGGRR order and gets Int's 32-bit range check.
  if (v.is_number_integer()) return Int(field, out);
  if (v.is_string() && ParseHexColor(v.get<std::string>(), out)) return true;
  return Fail(field, "expected a colour: an integer 0xBBGGRR or a string \"#RRGGBB\"");
}

bool CJsonFields::OnlyKnown(const std::vector<const char*>& known) {
  // Fields are checked in the object's order, so the message names the first unknown field; the
  // known names are copied only to build the suggestion.
  for (auto it = object_.begin(); it != object_.end(); ++it) {
    bool found = false;
    for (const char* k : known)
      if (it.key() == k) found = true;
    if (!found) {
      const std::vector<std::string> names(known.begin(), known.end());
      return Fail(it.key(), "unknown field" + DidYouMean(it.key(), names));
    }
  }
  return true;
}

}  // namespace zorvex
