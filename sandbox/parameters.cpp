#include "parameters.h"

#include <algorithm>

#include "calendar.h"
#include "cmd/command_groups.h"
#include "cmd/search/search.h"

namespace sandbox {
namespace {

// How a parameter's values look, as the wording of its record tells. The first rule that
// fits decides; a parameter that none fits takes any text. An empty condition always holds.
struct FormRule {
  std::string_view wire;    // the parameter is so named (a placeholder keeps its ':')
  std::string_view opens;   // its usage text starts so
  std::string_view says;    // its usage text says so somewhere
  std::string_view unless;  // and does not say this
  Form form;
};

constexpr FormRule kFormRules[] = {
    // "Sonaris artist id", "Sonaris city id. Required for ..."; but a "Sonaris playlist id
    // or the platform playlist id" may be a platform's own text.
    {.opens = "Sonaris ", .unless = " or the platform", .form = Form::kWholeNumber},
    {.opens = "Filter by a Sonaris ", .form = Form::kWholeNumber},
    {.opens = "Specify a Sonaris ", .form = Form::kWholeNumber},
    {.opens = "Filter by a comma-separated list of Sonaris ", .form = Form::kWholeNumbers},
    {.says = "in ISO date format YYYY-MM-DD", .form = Form::kDate},
    // "The date of the playlist snapshot."
    {.wire = "since", .form = Form::kDate},
    {.wire = "until", .form = Form::kDate},
    {.wire = "date", .form = Form::kDate},
};

// A request that says its subject is named by a platform's id takes any text for that id
// ("If true, the 'id' will be treated as a platform/domain id").
struct Waiver {
  std::string_view query;
  std::string_view value;
  std::string_view parameter;
};
constexpr Waiver kWaivers[] = {{"isDomainId", "true", "id"}};

bool Fits(const FormRule& rule, std::string_view wire, std::string_view usage) {
  return (rule.wire.empty() || rule.wire == wire) &&
         (rule.opens.empty() || usage.starts_with(rule.opens)) &&
         (rule.says.empty() || usage.find(rule.says) != std::string_view::npos) &&
         (rule.unless.empty() || usage.find(rule.unless) == std::string_view::npos);
}

Form FormOf(std::string_view wire, std::string_view usage) {
  for (const FormRule& rule : kFormRules) {
    if (Fits(rule, wire, usage)) return rule.form;
  }
  return Form::kAny;
}

void Merge(std::vector<Parameter>& parameters, Parameter added) {
  auto same = std::find_if(parameters.begin(), parameters.end(), [&](const Parameter& p) {
    return p.name == added.name && p.in_path == added.in_path;
  });
  if (same == parameters.end()) {
    parameters.push_back(std::move(added));
    return;
  }
  if (same->form != added.form) same->form = Form::kAny;
  if (same->allowed.empty() || added.allowed.empty()) {
    same->allowed.clear();
    return;
  }
  for (std::string& value : added.allowed) {
    if (std::find(same->allowed.begin(), same->allowed.end(), value) == same->allowed.end())
      same->allowed.push_back(std::move(value));
  }
}

bool IsWholeNumber(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// Why the value does not fit the parameter; empty when it does.
std::string Fault(const Parameter& parameter, std::string_view value) {
  if (!parameter.allowed.empty() && std::find(parameter.allowed.begin(), parameter.allowed.end(),
                                              value) == parameter.allowed.end()) {
    std::string list;
    for (const std::string& allowed : parameter.allowed)
      list += (list.empty() ? "" : ", ") + Quoted(allowed);
    return parameter.name + " must be one of " + list + ", not " + Quoted(value);
  }
  switch (parameter.form) {
    case Form::kAny:
      return {};
    case Form::kWholeNumber:
      if (IsWholeNumber(value)) return {};
      return parameter.name + " must be a whole number, not " + Quoted(value);
    case Form::kWholeNumbers: {
      std::string_view rest = value;
      while (true) {
        std::size_t comma = rest.find(',');
        if (!IsWholeNumber(rest.substr(0, comma)))
          return parameter.name + " must be whole numbers separated by commas, not " +
                 Quoted(value);
        if (comma == std::string_view::npos) return {};
        rest.remove_prefix(comma + 1);
      }
    }
    case Form::kDate:
      if (ParseIsoDate(value)) return {};
      return parameter.name + " must be a date written YYYY-MM-DD, not " + Quoted(value);
  }
  return {};
}

bool Waived(const ApiRequest& request, const Parameter& parameter) {
  return std::any_of(std::begin(kWaivers), std::end(kWaivers), [&](const Waiver& waiver) {
    return waiver.parameter == parameter.name && request.Query(waiver.query) == waiver.value;
  });
}

}  // namespace

std::string_view FormName(Form form) {
  switch (form) {
    case Form::kAny:
      return "any";
    case Form::kWholeNumber:
      return "whole number";
    case Form::kWholeNumbers:
      return "whole numbers separated by commas";
    case Form::kDate:
      return "date YYYY-MM-DD";
  }
  return "any";
}

ParameterTable::ParameterTable(const std::vector<sn::LeafRecord>& records) {
  for (const sn::LeafRecord& record : records) {
    std::vector<Parameter>& parameters = endpoints_[std::string(record.endpoint.key)];
    for (const sn::LeafFlag& flag : record.flags) {
      if (flag.role != sn::Role::kPath && flag.role != sn::Role::kQuery &&
          flag.role != sn::Role::kList)
        continue;
      const bool in_path = flag.role == sn::Role::kPath;
      Parameter parameter{.name = in_path ? flag.wire.substr(1) : flag.wire,
                          .in_path = in_path,
                          .form = FormOf(flag.wire, flag.usage),
                          .allowed = flag.allowed};
      if (!flag.also_query.empty()) {
        Parameter copy = parameter;
        copy.name = flag.also_query;
        copy.in_path = false;
        Merge(parameters, std::move(copy));
      }
      Merge(parameters, std::move(parameter));
    }
  }
}

ParameterTable ParameterTable::FromCommands() {
  std::vector<sn::LeafRecord> records = {sn::SearchCommand()};
  for (const sn::GroupRecord& group : sn::CommandGroups()) {
    for (sn::LeafRecord& record : group.leaves()) records.push_back(std::move(record));
  }
  return ParameterTable(records);
}

std::optional<Refusal> ParameterTable::Check(const ApiRequest& request) const {
  const std::vector<Parameter>& parameters = Of(request.key);
  for (bool path : {true, false}) {
    for (const auto& given : path ? request.params : request.query) {
      auto parameter = std::find_if(parameters.begin(), parameters.end(), [&](const Parameter& p) {
        return p.name == given.first && p.in_path == path;
      });
      if (parameter == parameters.end() || Waived(request, *parameter)) continue;
      if (std::string fault = Fault(*parameter, given.second); !fault.empty())
        return Refusal{parameter->name, std::move(fault)};
    }
  }
  return std::nullopt;
}

const std::vector<Parameter>& ParameterTable::Of(std::string_view key) const {
  static const std::vector<Parameter> kNone;
  auto found = endpoints_.find(key);
  return found == endpoints_.end() ? kNone : found->second;
}

}  // namespace sandbox
