// What each endpoint accepts, read from sn's own command records: the values a flag allows,
// and the form (a whole number, a date) that the wording of its record gives its values.
// The sandbox refuses what falls outside, as a careful service would.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cmd/leaf.h"
#include "routes.h"

namespace sandbox {

enum class Form {
  kAny,
  kWholeNumber,   // a Sonaris id
  kWholeNumbers,  // a comma-separated list of Sonaris ids
  kDate,          // YYYY-MM-DD
};

std::string_view FormName(Form form);

struct Parameter {
  std::string name;  // a placeholder without its ':', or a query name such as "stars[]"
  bool in_path = false;
  Form form = Form::kAny;
  std::vector<std::string> allowed;  // empty: any value
};

// The parameter at fault and what it takes, for a 400 answer.
struct Refusal {
  std::string parameter;
  std::string message;
};

class ParameterTable {
 public:
  // Several records of one endpoint add up: a parameter allows what any of them allows.
  explicit ParameterTable(const std::vector<sn::LeafRecord>& records);
  // The records of every command of sn.
  static ParameterTable FromCommands();

  // The first value of the request, path before query and each in its order, that the
  // endpoint does not take; nothing when all are fine. Parameters no record declares pass.
  std::optional<Refusal> Check(const ApiRequest& request) const;

  // The endpoint's parameters in the order the records declare them; empty when none.
  const std::vector<Parameter>& Of(std::string_view key) const;

 private:
  std::map<std::string, std::vector<Parameter>, std::less<>> endpoints_;
};

}  // namespace sandbox
