#include "cmd/tools/autolink.h"

#include <gtest/gtest.h>

#include <memory>

namespace sn {
namespace {

TEST(AutoLink, AddressesUpToWhiteSpaceBecomeLinks) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", ""},
      {"no address here", "no address here"},
      {"Docs at https://a.io/apidoc/#X",
       "Docs at [https://a.io/apidoc/#X](https://a.io/apidoc/#X)"},
      // A sentence's period right after an address belongs to it.
      {"visit http://a.io/dev. Then", "visit [http://a.io/dev.](http://a.io/dev.) Then"},
      {"https://a.io\thttp://b.io\nend",
       "[https://a.io](https://a.io)\t[http://b.io](http://b.io)\nend"},
      {"(https://a.io/x?q=1&r=2)", "([https://a.io/x?q=1&r=2)](https://a.io/x?q=1&r=2))"},
      {"xhttps://a.io", "x[https://a.io](https://a.io)"},
      // A scheme with nothing after it, other schemes and capitals are not addresses.
      {"http:// and https://", "http:// and https://"},
      {"ftp://a.io HTTP://a.io httpx://a.io http:/a.io",
       "ftp://a.io HTTP://a.io httpx://a.io http:/a.io"},
      {"httphttp://a.io", "http[http://a.io](http://a.io)"},
  };
  for (const auto& [text, linked] : cases) EXPECT_EQ(autoLinkUrlsMarkdown(text), linked) << text;
}

TEST(AutoLink, RewritesEveryLongTextInTheTreeHiddenOnesIncluded) {
  cli::Command root{.use = "tool", .long_help = "See https://a.io."};
  cli::Command& group = root.Add({.use = "group"});
  group.Add({.use = "hidden", .long_help = "At http://b.io/x", .hidden = true});

  AutoLinkCommandsLongText(root);
  EXPECT_EQ(root.long_help, "See [https://a.io.](https://a.io.)");
  // A command with no long help stays empty rather than gaining an empty link.
  EXPECT_EQ(root.FindChild("group")->long_help, "");
  EXPECT_EQ(root.FindChild("group")->FindChild("hidden")->long_help,
            "At [http://b.io/x](http://b.io/x)");
}

}  // namespace
}  // namespace sn
