/*
 * Pops and peeks at the vector's back, and writes or reads the stack through the shared
 * hexadecimal form helpers.
 */
#include "data_structures/DS_Stack.h"

#include <utility>

#include "data_structures/DS_Internal.h"
#include "runner/Support_Stream.h"

namespace zorvex {

RValue CDS_Stack::Pop() {
  if (items_.empty()) return RValue();
  // The top value is moved out before pop_back destroys its slot; an empty stack returns a default
  // RValue.
  RValue v = std::move(items_.back());
  items_.pop_back();
  return v;
}

const RValue* CDS_Stack::Top() const {
  return items_.empty() ? nullptr : &items_.back();
}

std::string CDS_Stack::Write() const {
  return WriteForm(kStackKind, {Size()}, {&items_});
}

DSReadResult CDS_Stack::Read(std::string_view hex) {
  return ReadItemsForm(hex, kStackKind, items_);
}

}  // namespace zorvex
