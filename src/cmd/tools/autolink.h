// Web addresses in Long texts become Markdown links for the documentation pages.
#pragma once

#include <string>
#include <string_view>

#include "cli/command.h"

namespace sn {

// Rewrites the Long text of cmd and of every descendant, hidden ones included.
void AutoLinkCommandsLongText(cli::Command& cmd);

// Every "http://" or "https://" address, up to the next white space, becomes
// "[address](address)"; punctuation right after an address stays part of it.
std::string autoLinkUrlsMarkdown(std::string_view text);

}  // namespace sn
