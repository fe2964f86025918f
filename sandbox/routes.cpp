/*
 * Matches request paths against the GET templates of the shared endpoint table and decodes the
 * query string. Router splits each template path on '/' once, at construction. Match then compares
 * the request's segments against every route and picks the one with the most literal segments. It
 * fills ApiRequest with the placeholder values and the query pairs.
 */
#include "routes.h"

#include <algorithm>

#include "lib/sonaris/endpoints.h"
#include "lib/text/percent.h"

namespace sandbox {
namespace {

// Always returns at least one part. "" gives {""}, and "/api/brand/list" gives {"", "api",
// "brand", "list"}, so the leading empty part counts as a literal segment in Match.
std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  while (true) {
    std::size_t at = text.find(separator);
    parts.emplace_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

}  // namespace

std::string_view ApiRequest::Param(std::string_view name) const {
  for (const auto& [key, value] : params) {
    if (key == name) return value;
  }
  return {};
}

// A present but empty value ("q=") gives an empty view, which is different from nullopt for an
// absent name.
std::optional<std::string_view> ApiRequest::Query(std::string_view name) const {
  for (const auto& [key, value] : query) {
    if (key == name) return std::string_view(value);
  }
  return std::nullopt;
}

Pairs ParseQuery(std::string_view query) {
  Pairs pairs;
  if (query.empty()) return pairs;
  for (const std::string& item : Split(query, '&')) {
    // Empty items from "a=1&&b=2" or a trailing '&' are skipped. An item without '=' gets an empty
    // value.
    if (item.empty()) continue;
    std::size_t equals = item.find('=');
    std::string_view name = std::string_view(item).substr(0, equals);
    std::string_view value = equals == std::string::npos
                                 ? std::string_view()
                                 : std::string_view(item).substr(equals + 1);
    pairs.emplace_back(sn::PercentDecode(name, true), sn::PercentDecode(value, true));
  }
  return pairs;
}

Router::Router() {
  for (const sn::Endpoint& endpoint : sn::EndpointPaths) {
    if (endpoint == sn::endpoints::kToken) continue;
    routes_.push_back(
        {std::string(endpoint.key), std::string(endpoint.path), Split(endpoint.path, '/')});
  }
  // Sorted by key, so that listings and tie-breaks stay as they were.
  std::sort(routes_.begin(), routes_.end(),
            [](const Route& a, const Route& b) { return a.key < b.key; });
}

// Only templates with the same segment count are compared, so "/api/brand/list/" (5 segments) does
// not match a 4-segment template. Among matches, only a strictly higher literal count replaces
// best, so a tie goes to the route with the smaller key. For example, on "/api/brand/list" a
// ".../list" template scores 4 and beats ".../:id", which scores 3.
std::optional<ApiRequest> Router::Match(std::string_view path, std::string_view query) const {
  std::vector<std::string> segments = Split(path, '/');
  const Route* best = nullptr;
  int best_literals = -1;
  for (const Route& route : routes_) {
    if (route.segments.size() != segments.size()) continue;
    int literals = 0;
    bool matches = true;
    for (std::size_t i = 0; i < segments.size() && matches; ++i) {
      if (route.segments[i].starts_with(':')) continue;
      matches = route.segments[i] == segments[i];
      ++literals;
    }
    if (matches && literals > best_literals) {
      best = &route;
      best_literals = literals;
    }
  }
  if (best == nullptr) return std::nullopt;

  ApiRequest request{.key = best->key, .path = std::string(path), .query = ParseQuery(query)};
  for (std::size_t i = 0; i < segments.size(); ++i) {
    if (best->segments[i].starts_with(':')) {
      request.params.emplace_back(best->segments[i].substr(1),
                                  sn::PercentDecode(segments[i], false));
    }
  }
  return request;
}

}  // namespace sandbox
