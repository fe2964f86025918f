// Finds which endpoint of the table a request path belongs to, and what its placeholders hold.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sandbox {

using Pairs = std::vector<std::pair<std::string, std::string>>;

struct ApiRequest {
  std::string key;   // operation key, e.g. "artists_metadata"
  std::string path;  // as received, still percent-encoded
  Pairs params;      // placeholder name (without ':') -> decoded value, in template order
  Pairs query;       // decoded, in the order received; a repeated key appears repeatedly

  std::string_view Param(std::string_view name) const;                 // empty when absent
  std::optional<std::string_view> Query(std::string_view name) const;  // first value
};

// "a=x+y&b=%41" -> {"a", "x y"}, {"b", "A"}: each name and value percent-decoded.
Pairs ParseQuery(std::string_view query);

class Router {
 public:
  // Every GET template of the endpoint table; the token exchange is not a GET.
  Router();
  // The most specific template that matches: literal segments beat placeholders, so
  // "/api/brand/list" is the brand list, not brand "list".
  std::optional<ApiRequest> Match(std::string_view path, std::string_view query) const;

  struct Route {
    std::string key;
    std::string path_template;
    std::vector<std::string> segments;
  };
  const std::vector<Route>& Routes() const { return routes_; }

 private:
  std::vector<Route> routes_;
};

}  // namespace sandbox
