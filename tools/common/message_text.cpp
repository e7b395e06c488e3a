/*
 * Leaves the escaping to the platform's command line code.
 */
#include "tools/common/message_text.h"

#include "platform/command_line/message_text.h"

std::string messageText(std::string_view text) { return command_line::escaped(text); }
