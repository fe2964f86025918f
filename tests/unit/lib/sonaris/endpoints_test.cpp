#include "lib/sonaris/endpoints.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sn {
namespace {

// A template with every placeholder name dropped: "/api/album/:/tracks".
std::string TemplateShape(std::string_view path) {
  std::string shape;
  for (std::size_t i = 0; i < path.size(); ++i) {
    shape += path[i];
    if (path[i] == ':') i = std::min(path.find('/', i), path.size()) - 1;
  }
  return shape;
}

TEST(EndpointPaths, KeysAreUniqueAndPathsAbsolute) {
  std::set<std::string_view> keys;
  for (const Endpoint& endpoint : EndpointPaths) {
    EXPECT_TRUE(keys.insert(endpoint.key).second) << endpoint.key;
    EXPECT_TRUE(endpoint.path.starts_with("/api/")) << endpoint.key;
  }
}

TEST(EndpointPaths, NoTwoTemplatesMatchTheSamePaths) {
  // Otherwise a server (and the sandbox's router) could not tell which was asked for.
  std::set<std::string> shapes;
  for (const Endpoint& endpoint : EndpointPaths) {
    EXPECT_TRUE(shapes.insert(TemplateShape(endpoint.path)).second) << endpoint.key;
  }
}

struct FillCase {
  std::string name;
  std::string path_template;
  std::vector<std::pair<std::string, std::string>> values;
  std::string expected;
};

TEST(FillPath, KeepsEachValueInsideItsSegment) {
  const std::vector<FillCase> cases = {
      {"plain values",
       "/api/artist/:type/:id/get-ids",
       {{":type", "spotify"}, {":id", "123"}},
       "/api/artist/spotify/123/get-ids"},
      {"order of the values does not matter",
       "/api/artist/:type/:id/get-ids",
       {{":id", "123"}, {":type", "spotify"}},
       "/api/artist/spotify/123/get-ids"},
      {"no placeholders", "/api/search", {}, "/api/search"},
      {"empty value leaves an empty segment",
       "/api/album/:id/tracks",
       {{":id", ""}},
       "/api/album//tracks"},
      {"slash", "/api/album/:id/tracks", {{":id", "a/b"}}, "/api/album/a%2Fb/tracks"},
      {"query and fragment marks", "/api/album/:id", {{":id", "?x#y%"}}, "/api/album/%3Fx%23y%25"},
      {"dot segment", "/api/album/:id/tracks", {{":id", ".."}}, "/api/album/%2E%2E/tracks"},
      {"single dot segment", "/api/album/:id/tracks", {{":id", "."}}, "/api/album/%2E/tracks"},
      {"dots inside a value stay", "/api/album/:id", {{":id", "..a."}}, "/api/album/..a."},
      {"blank and control bytes",
       "/api/genres/:id",
       {{":id", "a b\t\n"}},
       "/api/genres/a%20b%09%0A"},
      {"non-ASCII bytes", "/api/genres/:id", {{":id", "caf\xc3\xa9"}}, "/api/genres/caf%C3%A9"},
      {"sub-delimiters",
       "/api/genres/:id",
       {{":id", "a:b@c!$&'()*+,;="}},
       "/api/genres/a%3Ab%40c%21%24%26%27%28%29%2A%2B%2C%3B%3D"},
      {"unreserved marks stay", "/api/genres/:id", {{":id", "A-z_0.9~"}}, "/api/genres/A-z_0.9~"},
      {"a value holding a placeholder is not filled again",
       "/api/album/:id/:type/charts",
       {{":id", ":type"}, {":type", "spotify"}},
       "/api/album/%3Atype/spotify/charts"},
      {"a placeholder is matched as a whole name",
       "/api/album/:id/:platform/:stats",
       {{":stat", "x"}, {":stats", "popularity"}},
       "/api/album/:id/:platform/popularity"},
      {"a placeholder missing from the template is ignored",
       "/api/genres/:id",
       {{":type", "x"}, {":id", "7"}},
       "/api/genres/7"},
  };
  for (const FillCase& c : cases)
    EXPECT_EQ(FillPath(c.path_template, c.values), c.expected) << c.name;
}

TEST(FillPath, FillsOnlyTheFirstOccurrence) {
  EXPECT_EQ(FillPath("/api/:id/:id", {{":id", "1"}}), "/api/1/:id");
}

}  // namespace
}  // namespace sn
