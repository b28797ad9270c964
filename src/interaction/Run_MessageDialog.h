// The message dialog (show_message, show_question, get_string and the like): the message box
// with up to three buttons and the input box, as an overlay of the dialog framework.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "interaction/Run_Dialog.h"
#include "interaction/Support_Message.h"

namespace zorvex {

// The message dialog as an overlay, laid out for the region (tests draw it themselves).
std::unique_ptr<IModalOverlay> MakeMessageOverlay(CGameCore& game, CMessageDialog& dialog);

// The message dialog's operations; texts are already converted where the caller converts.
int32_t ShowMessageDialog(CGameCore& game, const std::string& text, const std::string& c1,
                          const std::string& c2, const std::string& c3);
std::string ShowInputDialog(CGameCore& game, const std::string& text, const std::string& initial);

}  // namespace zorvex
